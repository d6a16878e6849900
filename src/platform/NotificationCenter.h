#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace dialbridge {

using ObserverId = std::uint64_t;

// App-wide named notifications: post by name, observe with a callback, stop observing.
// Observers run synchronously on the posting thread, in the order they registered.
class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  ObserverId observe(const std::string& name, std::function<void()> callback);
  void remove(ObserverId id);
  void post(const std::string& name);

 private:
  struct Observer {
    std::string name;
    std::function<void()> callback;
  };
  std::mutex mutex_;
  std::map<ObserverId, Observer> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace dialbridge
