#pragma once

#include <filesystem>
#include <memory>

#include "platform/VirtualLoop.h"

namespace dialbridge::test {

// A fresh app home in a temporary folder with its own settings file,
// and a VirtualLoop installed as the main loop, for the lifetime of the object.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  VirtualLoop& loop() { return *loop_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<VirtualLoop> loop_;
};

}  // namespace dialbridge::test
