#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SavePanel.h"

namespace dialbridge {

// Keeps what the screen asked to save; the test finishes it as the user would.
class FakeSavePanel : public SavePanel {
 public:
  FakeSavePanel() { SavePanel::setShared(this); }
  ~FakeSavePanel() override { SavePanel::setShared(nullptr); }
  void present(Request request, Finished finished) override {
    requests.push_back(std::move(request));
    finished_ = std::move(finished);
  }
  void finish(Outcome outcome, const std::string& path, const std::string& error = {}) {
    Finished finished = std::move(finished_);
    finished_ = {};
    ASSERT_TRUE(finished) << "nothing was presented";
    finished(Result{outcome, path, error});
  }

  std::vector<Request> requests;

 private:
  Finished finished_;
};

}  // namespace dialbridge
