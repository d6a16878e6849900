#pragma once

#include <memory>
#include <string>

#include "conference/ConferenceEntry.h"
#include "conference/DialLink.h"

namespace dialbridge {

class NavigationController;
class UIWaitView;

// What the app does with a "tel:" link it was opened with. A conference's dial link asks:
// call me back, dial in (with the code's stored password, else one typed), or add the code
// to my codes (the add-code screen, filled in). Any other number is not called: the app
// says it joins conferences only and offers to copy the number; a tel: link is never handed
// back to the system, which could give it to this app again. Main thread only; the
// navigation controller outlives the handler.
class DialLinkHandler : public ConferenceEntry::Delegate {
 public:
  // Alert and sheet tags.
  static constexpr int kAlertConference = 4100;
  static constexpr int kAlertNumber = 4101;
  static constexpr int kAlertPassword = 4102;
  // The conference sheet's choices (then its cancel button).
  static constexpr int kCallBack = 0;
  static constexpr int kDialIn = 1;
  static constexpr int kAddCode = 2;

  explicit DialLinkHandler(NavigationController& navigation);
  ~DialLinkHandler() override;
  DialLinkHandler(const DialLinkHandler&) = delete;
  DialLinkHandler& operator=(const DialLinkHandler&) = delete;

  // Reads the link and asks what to do.
  void open(const std::string& url);

  // ConferenceEntry::Delegate
  void entryWaitChanged(bool waiting) override;
  void entryFailed(const char* messageKey) override;
  void entryConfirmedChairperson() override {}
  void entryCallBackPlaced() override;
  void entryOffersControl() override {}

 private:
  void chose(const DialLink& link, int index);
  void dialIn(const std::string& code);
  void addCode(const std::string& code);

  NavigationController& navigation_;
  ConferenceEntry entry_;
  std::shared_ptr<UIWaitView> waitView_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dialbridge
