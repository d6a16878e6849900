/*
 * Shows the host's running conferences and leads to the booking, meet-now, not-started and
 * per-conference control screens. On load it queries the list with the running status and, on a
 * background thread, remembers the account in MAccountManager, with the password only when
 * isSavePassword is set. Pull-to-refresh resends the query. Each reply ends the refresh and hides
 * the wait view, then either replaces the rows or keeps them and raises a notice. The control
 * screen gets this object as its delegate and calls didEndMeeting to reload.
 */
#include "conference/MeetListController.h"

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "booking/CreateMeetController.h"
#include "conference/CellForMList.h"
#include "conference/MAccountManager.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetNowController.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// Page name passed to the analytics page-view begin and end calls.
constexpr char kPage[] = "正在进行的会议页面";
constexpr char kRunning[] = "1";
// Compared with the reply's result code to choose the cloud_note3 notice over home_note7.
constexpr char kResultBusy[] = "999";

}  // namespace

MeetListController::MeetListController() {
  publish("lbTitle", lbTitle);
  publish("lbNotice", lbNotice);
  publish("vNotice", vNotice);
  publish("refreshView.topLabel", refreshView_.topLabel);
  publish("refreshView.bottomLabel", refreshView_.bottomLabel);
  publish("refreshView.imageView", refreshView_.imageView);
  publish("refreshView.activityView", refreshView_.activityView);
  publishTable("tbMainTable", tbMainTable, this);

  publishAction("back:", [this] { back(); });
  publishAction("addMeetting:", [this] { addMeetting(); });
  publishAction("openUnStartMList:", [this] { openUnStartMList(); });
  publishAction("hideNotice:", [this] { hideNotice(); });
  publishAction("meetNow:", [this] { meetNow(); });

  // Stays hidden until a successful reply arrives with no rows.
  lbNotice.hidden = true;
}

MeetListController::~MeetListController() {
  // The save thread uses this object, so it is joined before any member is destroyed.
  waitForSave();
  if (waitView_) waitView_->hideWaitView();
}

void MeetListController::waitForSave() {
  // joinable is false when the thread never started or was already joined, so a second call does
  // nothing.
  if (saveThread_.joinable()) saveThread_.join();
}

Record MeetListController::properties() const {
  Record record = ViewController::properties();
  // Adds the refresh state to the base properties.
  record["refreshing"] = isRefreshIng();
  return record;
}

void MeetListController::viewDidLoad() {
  waitView_ = UIWaitView::make(localized("other_wait"));
  queryModel_.account = strAccount;
  // strAccount must already be set; it goes into both the query and the saved account.
  queryModel_.status = std::string(kRunning);
  loadTheDatas();
  // Started once per load, after the query is sent, and joined by waitForSave.
  saveThread_ = std::thread([this] { saveDatas(); });
  lbTitle.text = localized("mlist_label_title");
  lbNotice.text = localized("mlist_label_content");
}

void MeetListController::viewWillAppear() { Analytics::shared().beginLogPageView(kPage); }

void MeetListController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

// An empty password is passed when the user did not ask to remember it; the store then also clears
// any keyring copy.
void MeetListController::saveDatas() {
  // The account store is safe from any thread; the values were set before the screen loaded.
  MAccountManager::shareStance().addAccountAccount(strAccount, isSavePassword ? strpwd : std::string());
}

void MeetListController::loadTheDatas() {
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), queryModel_.modelToJson(), this, 0));
  // During a pull-to-refresh the refresh view shows progress, so the wait view stays hidden.
  if (!isRefreshIng()) waitView_->showWaitView();
}

// --- the list ------------------------------------------------------------------------------

int MeetListController::numberOfRows(const TableView&, int) const {
  return static_cast<int>(queryModel_.rpConfListData.size());
}

Record MeetListController::rowContent(const TableView&, int, int row) const {
  // An out-of-range row gives an empty record.
  if (row < 0 || row >= numberOfRows(tbMainTable, 0)) return Record::object();
  return CellForMList::running(queryModel_.rpConfListData[static_cast<std::size_t>(row)]);
}

double MeetListController::rowHeight(const TableView&, int, int) const { return CellForMList::kHeight; }

void MeetListController::didSelectRow(TableView&, int, int row) {
  if (row < 0 || row >= numberOfRows(tbMainTable, 0)) return;
  Analytics::shared().event(events::kRealtimeControl);
  openTheMeetingControl(queryModel_.rpConfListData[static_cast<std::size_t>(row)].strConferenceId);
}

void MeetListController::didScroll(TableView& table, double offsetY) { refreshView_.didScroll(table, offsetY); }

void MeetListController::didEndDragging(TableView& table, double offsetY) {
  // The query is resent only when the refresh view reports that this drag started a refresh.
  if (refreshView_.didEndDragging(table, offsetY)) loadTheDatas();
}

void MeetListController::endRefresh() {
  if (isRefreshIng()) refreshView_.finishRefreshing(tbMainTable);
}

// --- navigation ----------------------------------------------------------------------------

void MeetListController::back() {
  // Leaving is ignored while a refresh is in progress.
  if (isRefreshIng()) return;
  auto question = AlertView::make(localized("other_notice"), localized("mlist_note0"), localized("other_cancel"),
                                  {localized("other_out")}, whileAlive([this](AlertView&, int index) {
                                    // Only button index 1 pops the screen; any other index does
                                    // nothing.
                                    if (index != 1) return;
                                    dispatch([this] {
                                      if (navigationController() != nullptr) navigationController()->pop();
                                    });
                                  }));
  question->setTag(kAlertLeave);
  question->setCancelPreferred(true);
  question->show();
}

void MeetListController::addMeetting() {
  if (navigationController() == nullptr) return;
  auto booking = std::make_shared<CreateMeetController>();
  booking->strAccount = strAccount;
  navigationController()->push(booking);
}

void MeetListController::meetNow() {
  if (navigationController() == nullptr) return;
  auto meetNow = std::make_shared<MeetNowController>();
  meetNow->strAccount = strAccount;
  navigationController()->push(meetNow);
}

void MeetListController::openUnStartMList() {
  if (navigationController() == nullptr) return;
  auto booked = std::make_shared<MUnstartListController>();
  booked->strAccount = strAccount;
  navigationController()->push(booked);
}

void MeetListController::openTheMeetingControl(const std::string& code) {
  if (navigationController() == nullptr) return;
  auto control = std::make_shared<MeetingController>();
  control->strCode = code;
  // There is no break, so if several conferences share the code the last one's end time wins; with
  // no match, endTime keeps the new controller's own value.
  for (const MConfModel& conference : queryModel_.rpConfListData) {
    if (conference.strConferenceId == code) control->endTime = ConferenceTime::fromShanghai(conference.strEndTime);
  }
  control->strAccount = strAccount;
  // shared_from_this requires this screen to be owned by a shared_ptr, as std::make_shared gives.
  control->delegate = std::static_pointer_cast<MeetListController>(shared_from_this());
  navigationController()->push(control);
}

void MeetListController::didEndMeeting() {
  // The reload runs inside dispatch rather than directly in the delegate call.
  dispatch([this] { loadTheDatas(); });
}

void MeetListController::hideNotice() { vNotice.hidden = true; }

// --- replies -------------------------------------------------------------------------------

void MeetListController::requestFinished(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    endRefresh();
    waitView_->hideWaitView();
    Log::debug("rp==" + request.responseString());
    // The parse rebuilds the list whatever the result; a refused query keeps the rows shown.
    std::vector<MConfModel> shown = std::move(queryModel_.rpConfListData);
    queryModel_.jsonToModel(request.responseString());
    if (queryModel_.succeeded()) {
      // The notice label shows only for a successful but empty list.
      lbNotice.hidden = !queryModel_.rpConfListData.empty();
      return;
    }
    queryModel_.rpConfListData = std::move(shown);
    showNoticeWithKey(queryModel_.rpresult == kResultBusy ? localizationKey("cloud_note3")
                                                          : localizationKey("home_note7"));
  });
}

void MeetListController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    endRefresh();
    waitView_->hideWaitView();
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

}  // namespace dialbridge
