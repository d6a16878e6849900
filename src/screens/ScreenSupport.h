#pragma once

#include <memory>

#include "gateway/HttpService.h"
#include "platform/ui/AlertView.h"

namespace dialbridge {

// A one-button notice: title "other_notice", the text of messageKey, button "other_confirm".
// Mark the key with localizationKey so the language-table test sees it.
std::shared_ptr<AlertView> showNoticeWithKey(const char* messageKey, AlertView::Answer onAnswer = {});

// The one gateway exchange a screen keeps in flight. Going away (or detach()) clears the
// exchange's delegate and cancels it, so no reply reaches a screen that is gone.
class PendingRequest {
 public:
  PendingRequest() = default;
  ~PendingRequest() { detach(); }
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  // True while an exchange waits for its outcome.
  bool busy() const { return request_ && !request_->isDone(); }
  void set(std::shared_ptr<HttpServiceRequest> request) {
    detach();
    request_ = std::move(request);
  }
  // Whether request is the one in flight (stale outcomes are dropped by the screens).
  bool is(const HttpServiceRequest& request) const { return request_.get() == &request; }
  void detach() {
    if (!request_) return;
    request_->setDelegate(nullptr);
    request_->cancel();
    request_.reset();
  }

 private:
  std::shared_ptr<HttpServiceRequest> request_;
};

}  // namespace dialbridge
