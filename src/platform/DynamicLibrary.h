#pragma once

#include <dlfcn.h>

#include <string>

namespace dialbridge {

// A shared library loaded at run time (dlopen, never unloaded) and its entry points: for
// what the app needs only on some paths, so that a start that does not take them loads none
// of it. failure() says why it is not usable: the loader's reason, or the first entry point
// missing.
class DynamicLibrary {
 public:
  explicit DynamicLibrary(const char* file) : file_(file), handle_(::dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
      const char* why = ::dlerror();
      failure_ = why != nullptr ? why : std::string(file) + " cannot be loaded";
    }
  }

  // Sets `into` to the entry point `name` (null when missing, which failure() then says).
  template <typename Function>
  void resolve(const char* name, Function& into) {
    into = handle_ != nullptr ? reinterpret_cast<Function>(::dlsym(handle_, name)) : nullptr;
    if (into == nullptr && failure_.empty()) failure_ = std::string(file_) + " has no " + name;
  }

  // Marks the library unusable for another reason (set-up failed).
  void fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
  }
  const std::string& failure() const { return failure_; }

 private:
  const char* file_;
  void* handle_;
  std::string failure_;
};

}  // namespace dialbridge
