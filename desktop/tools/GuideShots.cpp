// Draws one of the picture guide's five images from the app itself, on its embedded gateway:
// 0 the code lists, 1 a code's menu, 2 the chairperson's menu, 3 live control, 4 the booking
// form. One image per run, each from a fresh app: a choice sheet shown after another was
// answered from here was not drawn in the picture.
// 5 the running list (not in the guide; for the README).
// Usage: dialbridge-guide-shots --language en|zh-Hans --shot N --out DIR [--name NAME] [--scale S]
//   writes DIR/introduN[_en].png, or DIR/NAME.png, of a WxH window (default 360x640) scaled
//   by S (default 0.75)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <string>

#include "DesktopApp.h"
#include "booking/ConferenceSeries.h"
#include "booking/CreateMeetController.h"
#include "booking/MNoticeController.h"
#include "booking/SeriesBooking.h"
#include "conference/HomeController.h"
#include "conference/MCodeManager.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "contacts/MessageViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "widgets/CustomAlertView.h"

namespace {

using namespace dialbridge;

constexpr int kGuideWidth = 360;
constexpr int kGuideHeight = 640;
constexpr double kGuideScale = 0.75;  // the guide shows them at most 320 points tall

void spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string language = "en";
  QString out = ".";
  int which = 0;
  QString name;
  double scale = kGuideScale;
  int width = kGuideWidth;
  int height = kGuideHeight;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--language") {
      language = argv[i + 1];
    } else if (flag == "--out") {
      out = QString::fromLocal8Bit(argv[i + 1]);
    } else if (flag == "--shot") {
      which = std::atoi(argv[i + 1]);
    } else if (flag == "--size" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width >= 200 &&
               width <= 2000 && height >= 200 && height <= 2000) {
    } else if (flag == "--name") {
      name = QString::fromLocal8Bit(argv[i + 1]);
    } else if (flag == "--scale" && std::atof(argv[i + 1]) > 0 && std::atof(argv[i + 1]) <= 4) {
      scale = std::atof(argv[i + 1]);
    } else {
      std::cerr << "usage: dialbridge-guide-shots --language en|zh-Hans --shot 0..8 --out DIR [--name NAME] "
                   "[--scale S] [--size WxH]\n";
      return 2;
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication application(argc, argv);

  QTemporaryDir home(QDir::tempPath() + "/dialbridge-guide-XXXXXX");
  if (!home.isValid()) return 1;
  QFile settings(home.path() + "/settings.json");
  if (!settings.open(QIODevice::WriteOnly)) return 1;
  settings.write(("{\"Introduce_home\": \"YES\", \"LocalLanguage\": \"" + language +
                  "\", \"telephone\": \"13800138000\", \"accessCode\": \"4008190000\"}\n")
                     .c_str());
  settings.close();

  DesktopOptions options;
  options.home = home.path().toStdString();
  int status = 0;
  {
    DesktopApp app(options);
    if (!app.start()) {
      std::cerr << "dialbridge-guide-shots: " << app.error() << "\n";
      return 1;
    }
    QQuickWindow* window = app.window();
    window->resize(width, height);
    window->show();
    NavigationController& nav = app.navigation();
    const QString suffix = language == "en" ? "_en" : "";
    auto shot = [&](int index) {
      spin(800);
      const QImage image = window->grabWindow().scaled(int(width * scale), int(height * scale), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
      const QString file = name.isEmpty() ? QString("%1/introdu%2%3.png").arg(out).arg(index).arg(suffix)
                                          : QString("%1/%2.png").arg(out, name);
      if (!image.save(file)) {
        std::cerr << "dialbridge-guide-shots: cannot write " << file.toStdString() << "\n";
        status = 1;
      } else {
        std::cout << "wrote " << file.toStdString() << "\n";
      }
    };
    if (!waitFor([&] { return dynamic_cast<HomeController*>(nav.root()) != nullptr; }, 10000)) return 1;
    auto* homeScreen = static_cast<HomeController*>(nav.root());
    MCodeManager& codes = MCodeManager::shareStance();
    for (const char* code : {"80001", "80002", "61234567"}) codes.addMeetingCode(code, "5678", "", 0);
    codes.addMeetingCode("80001", "1234", "", 1);
    homeScreen->notifyWillDisappear();
    homeScreen->notifyWillAppear();
    homeScreen->changed();

    switch (which) {
      case 0:  // the code lists
        break;
      case 1:  // a code's menu: enter with one tap
        homeScreen->tableSelectRow("tbJoin", 0, 0);
        break;
      case 2:  // the chairperson's menu: call-back, dial-in or live control
        homeScreen->invoke("changeCodeType:", HomeController::kTabCreate);
        homeScreen->invoke("createMeeting:");
        waitFor([] { return Presenter::shared().topActionSheet() != nullptr; }, 10000);
        break;
      case 3: {  // live control of the demo conference
        auto control = std::make_shared<MeetingController>();
        control->strCode = "80001";
        nav.push(control, Transition::none());
        spin(2000);
        break;
      }
      case 5: {  // the running list of the demo host
        auto list = std::make_shared<MeetListController>();
        list->strAccount = "host";
        nav.push(list, Transition::none());
        spin(1500);
        break;
      }
      case 6: {  // an invitation by text message with three recipients
        auto invitation = std::make_shared<MessageViewController>();
        invitation->strAccount = "host";
        invitation->peopleType = 1;
        invitation->conference.strConferenceId = "80001";
        invitation->conference.strStartTime = "2026-12-14 10:00:00";
        invitation->conference.strGeneralPwd = "5678";
        nav.push(invitation, Transition::none());
        for (const char* number : {"13800138002,", "13800138005,", "13900001234,"})
          invitation->setText("tfPhone", number);
        break;
      }
      case 7: {  // the summary after the host ended the demo conference
        auto control = std::make_shared<MeetingController>();
        control->strCode = "80001";
        nav.push(control, Transition::none());
        if (!waitFor([&] { return control->isStartConf() && !control->isSendingCommand(); }, 10000)) return 1;
        control->invoke("endMeeting:");
        CustomAlertView* question = Presenter::shared().topOverlayOf<CustomAlertView>();
        if (question == nullptr) return 1;
        question->clickButton(1);
        if (!waitFor([&] { return nav.top() && nav.top()->className() == "CallSummaryController"; }, 10000)) return 1;
        break;
      }
      case 8: {  // the notice of a weekly series of four, booked a conference at a time
        const double start = std::floor(std::time(nullptr) / 3600) * 3600 + 86400;
        std::vector<ConferenceSeries::Occurrence> weeks;
        for (int i = 0; i < 4; ++i) weeks.push_back({i + 1, start + i * 7 * 86400, start + i * 7 * 86400 + 3600});
        auto series = std::make_shared<SeriesBooking>("host", "", "0", weeks);
        series->start();
        if (!waitFor([&] { return !series->running(); }, 10000)) return 1;
        auto notice = std::make_shared<MNoticeController>();
        notice->selectType = 1;
        notice->series = series;
        nav.push(notice, Transition::none());
        spin(1000);
        break;
      }
      default: {  // booking a conference
        auto booking = std::make_shared<CreateMeetController>();
        booking->strAccount = "host";
        nav.push(booking, Transition::none());
        break;
      }
    }
    shot(which);
    nav.popToRoot(Transition::none());
    spin(300);
  }
  return status;
}
