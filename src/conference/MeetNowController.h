#pragma once

#include <optional>
#include <string>

#include "conference/MeetNow.h"
#include "platform/MainLoop.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

// Meet now on a screen: books a conference that starts in a minute (or, with `follow` set,
// takes a booked one), shows its notice for inviting, counts down to the start, and once the
// gateway runs it and calls the host's phone in, opens live control in its own place. Set
// strAccount (and follow or minutes) before pushing; own it with std::make_shared.
class MeetNowController : public ViewController, public MeetNow::Delegate {
 public:
  MeetNowController();
  ~MeetNowController() override;

  std::string className() const override { return "MeetNowController"; }

  // Set by the opener.
  std::string strAccount;
  int minutes = MeetNow::kDefaultMinutes;
  std::optional<MConfModel> follow;  // a booked conference to wait for instead of booking

  const MeetNow& meetNow() const { return meetNow_; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbStatus;
  Label lbCountdown;
  Button btNotice;
  Button btCancel;
  Button btCallMe;  // after a refused call-back: ask again

  void meetNowChanged(MeetNow& meetNow) override;

 protected:
  void viewDidLoad() override;

 private:
  void openNotice();
  void cancel();
  void callMe();
  void back();
  void update();
  void tickCountdown();
  void openLiveControl();
  void failed();

  MeetNow meetNow_;
  TimerId countdown_ = 0;
  bool noticeShown_ = false;
};

}  // namespace dialbridge
