/*
 * Keeps named observers in an id-ordered map under one mutex. post matches observers by name, then
 * runs their callbacks on the caller's thread with the lock released, so a callback may observe or
 * remove without deadlocking.
 */
#include "platform/NotificationCenter.h"

#include <vector>

namespace dialbridge {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

ObserverId NotificationCenter::observe(const std::string& name, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  // Ids start at 1 and only grow, so the map's order is registration order, and post runs matching
  // observers in that order.
  ObserverId id = nextId_++;
  observers_.emplace(id, Observer{name, std::move(callback)});
  return id;
}

void NotificationCenter::remove(ObserverId id) {
  std::lock_guard lock(mutex_);
  observers_.erase(id);
}

void NotificationCenter::post(const std::string& name) {
  // Copy first: an observer may add or remove observers while it runs.
  std::vector<std::pair<ObserverId, std::function<void()>>> matching;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, observer] : observers_)
      if (observer.name == name) matching.emplace_back(id, observer.callback);
  }
  for (auto& [id, callback] : matching) {
    bool stillThere;
    {
      std::lock_guard lock(mutex_);
      // An observer removed by an earlier callback in this same post is skipped; one added during
      // the post is not in matching and does not run.
      stillThere = observers_.count(id) != 0;
    }
    if (stillThere) callback();
  }
}

}  // namespace dialbridge
