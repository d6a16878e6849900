#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dialbridge {

// One action on several members of live control (remove, a speaking state, call back): the
// members' keys in the host's order, handed out one at a time (the screen sends one command
// per key, one request at a time), with what became of each. Use: start(kind, keys); while
// next() gives a key, send and answer done() or refused(reason); progressText() while it
// runs, summary() once finished(), then clear().
class MemberBatch {
 public:
  enum class Kind { kRemove, kListen, kTalk, kNonVote, kCallBack };

  // The action code of bulkMembers: 1 remove, 101 listen, 102 talk, 103 non-voting,
  // 4 call back; nothing for any other.
  static std::optional<Kind> kindOfCode(int code);

  void start(Kind kind, std::vector<std::string> keys);
  void clear();
  bool running() const { return running_; }
  Kind kind() const { return kind_; }

  // The next member's key; nothing when all have had their turn.
  std::optional<std::string> next();
  void done();
  void refused(const std::string& reason);
  // Every member had its turn and was answered.
  bool finished() const { return answered() == keys_.size(); }
  std::size_t doneCount() const { return done_; }

  // "3 of 6…" (the member being worked on).
  std::string progressText() const;
  // "5 of 6 done; 1 refused: no such member" (reasons once each, in order of first use).
  std::string summary() const;

 private:
  std::size_t answered() const { return done_ + refusedCount_; }

  Kind kind_ = Kind::kRemove;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  std::size_t done_ = 0;
  std::size_t refusedCount_ = 0;
  std::vector<std::string> reasons_;
  bool running_ = false;
};

}  // namespace dialbridge
