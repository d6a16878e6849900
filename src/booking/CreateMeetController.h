#pragma once

#include <memory>
#include <optional>
#include <string>

#include "booking/SeriesForm.h"
#include "gateway/HttpService.h"
#include "gateway/OrderConfModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"
#include "widgets/RDatePickView.h"

namespace dialbridge {

class SeriesBooking;
class UIWaitView;

// Books a conference for later: start and end (chosen with the date chooser), a welcome
// text and whether it is recorded. Times go to the gateway in Asia/Shanghai whatever the
// machine's zone. On success the booked conference's notice screen follows, and leaving
// it returns past this form. With a repeat the form books a series, one conference at a
// time with its progress on the form, and the notice lists them all (see SeriesForm).
// Set strAccount before pushing; own it with std::make_shared.
class CreateMeetController : public ViewController, public HttpServiceDelegate, public RDatePickViewDelegate {
 public:
  static constexpr int kTagStart = 200;
  static constexpr int kTagEnd = 201;
  static constexpr int kTagLastDay = 202;  // the chooser sets a series' last day
  static constexpr int kRecordOn = 100;
  static constexpr int kRecordOff = 101;
  static constexpr double kStartDelay = 600;   // the form opens with a start 10 minutes away (on the minute)
  static constexpr double kMinDuration = 900;  // a conference must last longer than this
  // The end the form offers, at opening and whenever the start moves: long enough to pass
  // the length check as it stands.
  static constexpr double kDefaultDuration = 1800;
  static constexpr double kSucceedPause = 1.5;  // the success notice before the notice screen

  CreateMeetController();
  ~CreateMeetController() override;

  std::string className() const override { return "CreateMeetController"; }
  Record properties() const override;

  // Set by the opener.
  std::string strAccount;
  // Screen height in points: how far the form scrolls up for typing.
  double screenHeight = 568;

  std::optional<double> startDate() const { return startDate_; }
  std::optional<double> endDate() const { return endDate_; }
  const std::string& recordFlag() const { return recordFlag_; }
  int dateSelectTag() const { return dateSelectTag_; }
  RDatePickView* datePicker() const { return datePicker_.get(); }
  UIWaitView* waitView() const { return waitView_.get(); }
  double contentOffsetY() const { return contentOffsetY_; }
  // The series being booked or last booked from this form; nullptr before one.
  SeriesBooking* seriesBooking() const { return seriesBooking_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbStartTime;
  Label lbEndTime;
  Label lbWelcome;
  Label lbRecord;
  Label lbNotice;
  Button btnStartTime;  // tag 200
  Button btnEndTime;    // tag 201
  Button btnRecord;     // tag 100 on, 101 off
  TextField tfWelcome;
  View svMainScroll;
  Button btnCommit;
  SeriesForm seriesForm;  // its outlets are published with the form's

  // RDatePickViewDelegate
  void rDatePickViewDidSelectDate(RDatePickView& picker, double date) override;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void setMeetTime(int tag);
  void turnOffOrONRecord();
  void saveMeetInfo();
  void back();
  void beginEdit();
  void scrollViewDidScroll(double offsetY);
  void createSucceed();
  void titleTimeButtons();
  void chooseRepeat();
  void setRepeatEnd(int tag);
  void bookSeries();
  void seriesChanged();
  void seriesFinished();

  std::optional<double> oldPointY_;  // offset remembered while the form is scrolled up
  double contentOffsetY_ = 0;
  std::shared_ptr<RDatePickView> datePicker_;
  int dateSelectTag_ = kTagStart;
  std::optional<double> startDate_;
  std::optional<double> endDate_;
  OrderConfModel orderConfModel_;
  std::shared_ptr<UIWaitView> waitView_;
  std::string recordFlag_ = "0";
  PendingRequest request_;
  bool succeeding_ = false;  // between the success reply and the notice screen
  std::shared_ptr<SeriesBooking> seriesBooking_;
};

}  // namespace dialbridge
