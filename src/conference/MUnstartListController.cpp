/*
 * Shows the host's booked conferences that have not started yet. On load it sends one list query
 * for strAccount with the booked status and shows a wait view until the reply. Only replies to the
 * pending request are handled: a good one replaces the table data, while a refused or failed one
 * keeps the rows shown and raises a notice. Selecting a row opens the notice screen for that
 * conference.
 */
#include "conference/MUnstartListController.h"

#include "app/LocalizationManager.h"
#include "booking/MNoticeController.h"
#include "conference/CellForMList.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// Page name passed to the analytics page-view begin and end calls.
constexpr char kPage[] = "未开始会议页面";
constexpr char kBooked[] = "0";
// Compared with the reply's result code to choose the cloud_note3 notice over home_note7.
constexpr char kResultBusy[] = "999";

}  // namespace

MUnstartListController::MUnstartListController() {
  publish("lbTitle", lbTitle);
  publishTable("tbMainTable", tbMainTable, this);
  publishAction("back:", [this] { back(); });
}

MUnstartListController::~MUnstartListController() {
  if (waitView_) waitView_->hideWaitView();
}

void MUnstartListController::viewDidLoad() {
  waitView_ = UIWaitView::make(localized("other_wait"));
  lbTitle.text = localized("meetingUS_label_title");
  queryModel_.account = strAccount;
  queryModel_.status = std::string(kBooked);
  // Sent with tag 0; the reply arrives through requestFinished or requestFailed.
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), queryModel_.modelToJson(), this, 0));
  waitView_->showWaitView();
}

void MUnstartListController::viewWillAppear() { Analytics::shared().beginLogPageView(kPage); }

void MUnstartListController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void MUnstartListController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

int MUnstartListController::numberOfRows(const TableView&, int) const {
  return static_cast<int>(queryModel_.rpConfListData.size());
}

Record MUnstartListController::rowContent(const TableView&, int, int row) const {
  // An out-of-range row gives an empty record rather than indexing past the list.
  if (row < 0 || row >= numberOfRows(tbMainTable, 0)) return Record::object();
  return CellForMList::booked(queryModel_.rpConfListData[static_cast<std::size_t>(row)]);
}

double MUnstartListController::rowHeight(const TableView&, int, int) const { return CellForMList::kHeight; }

void MUnstartListController::didSelectRow(TableView&, int, int row) {
  if (row < 0 || row >= numberOfRows(tbMainTable, 0)) return;
  if (navigationController() == nullptr) return;
  auto notice = std::make_shared<MNoticeController>();
  notice->selectType = 0;
  notice->conference = queryModel_.rpConfListData[static_cast<std::size_t>(row)];
  notice->strAccount = strAccount;
  navigationController()->push(notice);
}

void MUnstartListController::requestFinished(HttpServiceRequest& request) {
  // Replies of any other request are ignored.
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    // The parse replaces the list even on a refused query, so the current rows are set aside first
    // and restored on failure.
    std::vector<MConfModel> shown = std::move(queryModel_.rpConfListData);
    queryModel_.jsonToModel(request.responseString());
    if (queryModel_.succeeded()) {
      // Success with no rows raises the meetingUS_label_content notice.
      if (queryModel_.rpConfListData.empty()) showNoticeWithKey(localizationKey("meetingUS_label_content"));
      return;
    }
    queryModel_.rpConfListData = std::move(shown);
    showNoticeWithKey(queryModel_.rpresult == kResultBusy ? localizationKey("cloud_note3")
                                                          : localizationKey("home_note7"));
  });
}

void MUnstartListController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

}  // namespace dialbridge
