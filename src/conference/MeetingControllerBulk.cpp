// Live control's actions on several members at once, and the offer to call back removed ones.

#include "app/LocalizationManager.h"
#include "conference/MeetingController.h"
#include "platform/Json.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

// The command sent for each member a call-back batch calls in, after the member is put in
// realTimeModel_.telephone.
constexpr char kCallMember[] = "Command_TORVAN_CallMember";

}  // namespace

// A member as a picked contact (the gateway's name and number), the form the call-back offer and
// finishSelectPhones take.
PickedContact MeetingController::calledAs(const OnlineUserInfo& member) {
  return {member.strUserName, member.strTelephone};
}

// Takes the front end's {"userIds": [...]} argument; entries that are not strings are skipped and
// duplicates are kept. Nothing happens for an unknown code, a conference not started, or no usable
// key.
void MeetingController::bulkMembers(int code, const Record& argument) {
  const auto kind = MemberBatch::kindOfCode(code);
  if (!kind || !isStartConf_) return;
  std::vector<std::string> keys;
  if (const Record* ids = argument.is_object() && argument.contains("userIds") ? &argument["userIds"] : nullptr;
      ids != nullptr && ids->is_array()) {
    for (const Record& id : *ids)
      if (id.is_string()) keys.push_back(id.get<std::string>());
  }
  if (keys.empty()) return;
  if (batch_.running()) {
    // It waits for the one running: the commands still go one at a time.
    queuedBatches_.push_back({*kind, std::move(keys)});
    lbBulk.text = bulkProgress();
    return;
  }
  // A fresh run: summaries and removed members left from an earlier run are dropped, whereas a
  // queued batch started from finishBatch keeps adding to them.
  batchSummaries_.clear();
  batchRemoved_.clear();
  startBatch(*kind, std::move(keys));
}

void MeetingController::startBatch(MemberBatch::Kind kind, std::vector<std::string> keys) {
  // Cancelling the previous summary's hide timer keeps it from hiding this batch's progress label.
  if (bulkTimer_ != 0) cancelTimer(bulkTimer_);
  bulkTimer_ = 0;
  batch_.start(kind, std::move(keys));
  lbBulk.text = bulkProgress();
  lbBulk.hidden = false;
  sendNextInBatch();
}

std::string MeetingController::bulkProgress() const {
  std::string text = batch_.progressText();
  if (!queuedBatches_.empty())
    text += " · " + formatText(localized("meeting_bulk_queued"), {std::to_string(queuedBatches_.size())});
  return text;
}

void MeetingController::sendNextInBatch() {
  // One command at a time: while a request is out (or the screen closed) this returns, and
  // continueAfterReply calls it again once the reply is handled.
  if (closed_ || !batch_.running() || isSendingCommand_) return;
  // A poll owed after the previous batch changed the conference goes out first, so the lookups
  // below see the new roster; the batch waits meanwhile.
  if (pollOwed_) {
    getTheConfInfo();
    return;
  }
  const bool callBack = batch_.kind() == MemberBatch::Kind::kCallBack;
  // Keys whose member cannot be sent are refused and the loop moves on, so one call can record
  // several refusals; it ends by sending one command or by running out of keys.
  while (auto key = batch_.next()) {
    // Call back looks among those who left, every other kind among those in the call; before the
    // conference has started no member is found and the key is refused as gone.
    const OnlineUserInfo* member =
        isStartConf_ ? memberWithKey(callBack ? realTimeModel_.rpOfflineUsers : realTimeModel_.rpOnlineUsers, *key)
                     : nullptr;
    if (member == nullptr) {
      batch_.refused(localized("meeting_bulk_gone"));
      continue;
    }
    // A locked conference takes no members in, so call back is refused without a request.
    if (callBack && isLock_) {
      batch_.refused(localized("meeting_bulk_locked"));
      continue;
    }
    lbBulk.text = bulkProgress();
    switch (batch_.kind()) {
      case MemberBatch::Kind::kRemove:
        // The remove returns without setting batchInFlight_ here; sendKick gets inBatch true
        // instead.
        sendKick(*member, true);
        return;
      case MemberBatch::Kind::kCallBack:
        // The member to call is given as "name:phone".
        realTimeModel_.telephone = formatText("%@:%@", {member->strUserName, member->strTelephone});
        sendControlOrder(kCallMember, ConfRealTimeModel::kActionCallMember);
        break;
      case MemberBatch::Kind::kListen:
        sendSwitch(*member, kCodeListen);
        break;
      case MemberBatch::Kind::kTalk:
        sendSwitch(*member, kCodeTalk);
        break;
      case MemberBatch::Kind::kNonVote:
        sendSwitch(*member, kCodeNonvote);
        break;
    }
    batchInFlight_ = true;
    return;
  }
  // Reached when no key was left to send: if every key is answered (e.g. the last ones all refused
  // above), the batch is summed up now, as no reply will come to do it.
  if (batch_.finished()) finishBatch();
}

// A successful remove adds the member held in kicking_ to those offered for calling back; kicking_
// is cleared on either outcome.
void MeetingController::batchAnswered(bool ok, const std::string& reason) {
  if (ok) {
    batch_.done();
    if (batch_.kind() == MemberBatch::Kind::kRemove && kicking_) batchRemoved_.push_back(*kicking_);
  } else {
    batch_.refused(reason);
  }
  kicking_.reset();
}

std::string MeetingController::refusalReason() const {
  // The gateway's own words when it gives some, kept short and on one line.
  std::string reason = realTimeModel_.rpdesc.value_or("");
  // The cut steps back over UTF-8 continuation bytes (10xxxxxx) so no character is split: if byte
  // 120 is the second byte of a two-byte character starting at byte 119, bytes 0–118 are kept
  // before the ellipsis.
  if (reason.size() > kMaxReasonBytes) {
    std::size_t cut = kMaxReasonBytes;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    reason.resize(cut);
    reason += "…";
  }
  // Control characters such as newlines and tabs become spaces, keeping the text on one line.
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  // With no words left (empty or only spaces) the gateway's result code is shown instead.
  if (reason.find_first_not_of(' ') == std::string::npos)
    return formatText(localized("meeting_bulk_code"), {realTimeModel_.rpresult.value_or("")});
  return reason;
}

void MeetingController::finishBatch() {
  batchSummaries_.push_back(batch_.summary());
  const bool anyDone = batch_.doneCount() > 0;
  batch_.clear();
  if (!queuedBatches_.empty()) {
    // The next waiting one, after a poll when this one changed the conference.
    QueuedBatch next = std::move(queuedBatches_.front());
    queuedBatches_.pop_front();
    // pollOwed_ makes the next batch's first sendNextInBatch poll before looking any member up.
    if (anyDone) pollOwed_ = true;
    startBatch(next.kind, std::move(next.keys));
    return;
  }
  std::string summary;
  // The run's summaries are joined into one text, e.g. two batches give "first · second".
  for (const std::string& text : batchSummaries_) summary += (summary.empty() ? "" : " · ") + text;
  batchSummaries_.clear();
  lbBulk.text = summary;
  lbBulk.hidden = false;
  // Everyone these batches removed may be called back together.
  if (!batchRemoved_.empty()) showUndo(std::move(batchRemoved_));
  // batchRemoved_ was moved from, so it is reset explicitly before the next run adds to it.
  batchRemoved_ = {};
  // The summary hides after kSummarySeconds unless startBatch cancels this timer first.
  bulkTimer_ = after(kSummarySeconds, [this] {
    bulkTimer_ = 0;
    lbBulk.hidden = true;
    lbBulk.text.clear();
  });
  // A batch that changed anything polls again after kExtraPollSeconds so the lists show its
  // result.
  if (anyDone) after(kExtraPollSeconds, [this] { getTheConfInfo(); });
}

// One member is named (by number when the name is empty), several are counted; a new offer
// replaces the previous one and restarts its kUndoSeconds timer.
void MeetingController::showUndo(std::vector<PickedContact> removed) {
  if (removed.empty()) return;
  const PickedContact& first = removed.front();
  lbUndo.text = removed.size() == 1
                    ? formatText(localized("meeting_removed_one"), {first.name.empty() ? first.phone : first.name})
                    : formatText(localized("meeting_removed_n"), {std::to_string(removed.size())});
  removed_ = std::move(removed);
  vUndo.hidden = false;
  if (undoTimer_ != 0) cancelTimer(undoTimer_);
  undoTimer_ = after(kUndoSeconds, [this] {
    undoTimer_ = 0;
    hideUndo();
  });
}

void MeetingController::hideUndo() {
  if (undoTimer_ != 0) cancelTimer(undoTimer_);
  undoTimer_ = 0;
  vUndo.hidden = true;
  removed_.clear();
}

void MeetingController::callBack() {
  if (removed_.empty()) return;
  // removed_ is moved out first because hideUndo clears it.
  std::vector<PickedContact> removed = std::move(removed_);
  hideUndo();
  // As picked contacts: sent at once, or after the reply when a request is out.
  finishSelectPhones(std::move(removed));
}

void MeetingController::continueAfterReply() {
  if (closed_) return;
  // Picked contacts are called only while the screen is visible; otherwise nothing is called here.
  if (isAddPhone_ && isVisible()) callPickedContacts();
  // The next batch command runs on a zero-delay timer, after the current reply's handling has
  // finished rather than inside it.
  if (batch_.running()) after(0, [this] { sendNextInBatch(); });
}

}  // namespace dialbridge
