#include "DesktopApp.h"

#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <filesystem>
#include <map>

#include "ButtonKeys.h"
#include "DemoPhone.h"
#include "DesktopNotifier.h"
#include "DesktopTelephony.h"
#include "ImageCatalog.h"
#include "NavigationModel.h"
#include "PasswordAccessible.h"
#include "PresenterModel.h"
#include "QtMainLoop.h"
#include "QtPasteboard.h"
#include "QtTextMetrics.h"
#include "ScreenModel.h"
#include "ScreenSaverIdleTimer.h"
#include "TextChangeAnnouncer.h"
#include "TintedIconProvider.h"
#include "app/AppDelegate.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "conference/HomeController.h"
#include "conference/ReminderService.h"
#include "contacts/AddressBookSource.h"
#include "contacts/PersonalAddressBook.h"
#include "gateway/CurlHttpClient.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Log.h"
#include "platform/MessageComposer.h"
#include "platform/NotificationCenter.h"
#include "platform/Notifier.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/SavePanel.h"
#include "platform/SecretServiceStore.h"
#include "platform/SessionBus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "simulator/GatewayServer.h"

#ifndef DIALBRIDGE_DEFAULT_GATEWAY
#define DIALBRIDGE_DEFAULT_GATEWAY ""
#endif
#ifndef DIALBRIDGE_VERSION
#define DIALBRIDGE_VERSION "0.0.0"
#endif

// The module's type registrations live in this library: keep them linked in.
void qml_register_types_Dialbridge();

namespace dialbridge {

namespace {

constexpr const char* kMainQml = "qrc:/qt/qml/Dialbridge/qml/Main.qml";

DesktopApp* currentApp = nullptr;

// Whether the module holds a page of that name in the folder.
bool havePage(const char* folder, const QString& className) {
  return !className.isEmpty() && QFile::exists(QStringLiteral(":/qt/qml/Dialbridge/%1/%2.qml").arg(folder, className));
}

// The few texts the desktop shows beyond the screens' own: the window's chrome and the demo
// phone. English and Simplified Chinese.
const std::map<std::string, std::pair<const char*, const char*>>& desktopTexts() {
  static const std::map<std::string, std::pair<const char*, const char*>> texts = {
      {"desktop_back", {"Back", "返回"}},
      {"desktop_settings", {"Settings", "设置"}},
      {"desktop_close", {"Close", "关闭"}},
      {"desktop_select", {"Select", "选择"}},
      {"desktop_clear", {"Clear", "清除"}},
      {"desktop_add_recipients", {"Add recipients", "添加收件人"}},
      {"desktop_running_notice",
       {"Choose a running conference to control it live.", "选择进行中的会议即可进行实时控制。"}},
      {"desktop_hide_notice", {"Hide notice", "隐藏提示"}},
      {"desktop_saved_accounts", {"Saved accounts", "已保存的账号"}},
      {"desktop_saved_numbers", {"Saved access numbers", "已保存的接入号"}},
      {"desktop_saved_key", {"Down arrow: saved list", "下方向键：已保存的列表"}},
      {"desktop_list_top", {"Top of the list", "列表顶部"}},
      {"desktop_letter_index", {"Letter index", "字母索引"}},
      {"desktop_date_chooser", {"Choose date and time", "选择日期和时间"}},
      {"desktop_year", {"Year", "年"}},
      {"desktop_month", {"Month", "月"}},
      {"desktop_day", {"Day", "日"}},
      {"desktop_hour", {"Hour", "时"}},
      {"desktop_minute", {"Minute", "分"}},
      {"desktop_more", {"More", "更多"}},
      {"desktop_password", {"Password", "密码"}},
      {"desktop_phone", {"Phone number", "手机号码"}},
      {"desktop_empty_list", {"No meeting codes yet", "还没有会议号"}},
      {"desktop_no_contacts", {"No contacts in this list yet", "此列表中还没有联系人"}},
      {"desktop_file_name", {"File name", "文件名"}},
      {"desktop_file_type", {"Type: %1", "类型：%1"}},
      {"desktop_folder_up", {"Up one folder", "上一级文件夹"}},
      {"desktop_folder_empty", {"No folders or files of this type here", "此处没有文件夹或此类型的文件"}},
      {"desktop_introduction", {"Introduction", "使用介绍"}},
      {"desktop_call_dialing", {"Calling…", "正在呼叫…"}},
      {"desktop_call_connected", {"Connected", "通话中"}},
      {"desktop_call_incoming", {"Incoming call", "来电"}},
      {"desktop_call_ended", {"Call ended", "通话结束"}},
      {"desktop_call_conference", {"In conference %1", "已加入会议 %1"}},
      {"desktop_call_return", {"Back to Dialbridge", "返回 Dialbridge"}},
      {"desktop_call_hangup", {"Hang up", "挂断"}},
      {"desktop_call_answer", {"Answer", "接听"}},
      {"desktop_call_decline", {"Decline", "拒绝"}},
      {"desktop_call_service", {"Conference service", "会议服务"}},
      {"desktop_code_title", {"Voice call from the conference service", "会议服务语音来电"}},
      {"desktop_code_text", {"Your verification code is %1", "您的验证码是 %1"}},
      {"desktop_demo_phone", {"Demo phone %1", "演示电话 %1"}},
      {"desktop_working", {"Working…", "请稍候…"}},
      {"desktop_in_call", {"In the call", "会议中"}},
      {"desktop_left_call", {"Left the call", "已离开"}},
      {"desktop_chairperson", {"Chairperson", "主持人"}},
      {"desktop_filter", {"Find a member", "查找成员"}},
      {"desktop_filter_key", {"Ctrl+F", "Ctrl+F"}},
      {"desktop_filter_count", {"%1 of %2", "%1/%2"}},
      {"desktop_selected", {"%1 selected", "已选 %1 位"}},
      {"desktop_col_name", {"Name", "姓名"}},
      {"desktop_col_number", {"Number", "号码"}},
      {"desktop_col_state", {"State", "状态"}},
      {"desktop_col_joined", {"Joined", "加入"}},
      {"desktop_col_left", {"Left", "离开"}},
      {"desktop_col_duration", {"Time in call", "通话时长"}},
      {"desktop_sorted_up", {"sorted ascending", "升序"}},
      {"desktop_sorted_down", {"sorted descending", "降序"}},
      {"desktop_toggle_lock", {"Lock", "锁定"}},
      {"desktop_toggle_tone", {"Tone", "提示音"}},
      {"desktop_toggle_record", {"Recording", "录音"}},
      {"desktop_toggle_mute", {"Mute all", "全体静音"}},
      {"desktop_remove_recipient", {"Remove %1", "移除 %1"}},
      {"desktop_done", {"Done", "完成"}},
      {"desktop_save", {"Save", "保存"}},
      {"desktop_sms_title", {"Text message", "短信"}},
      {"desktop_sms_to", {"To", "收件人"}},
      {"desktop_sms_message", {"Message", "内容"}},
      {"desktop_sms_copy", {"Copy message", "复制内容"}},
      {"desktop_sms_copied",
       {"The message is on the clipboard: paste it into your messaging app.", "短信内容已复制，可粘贴到短信应用中。"}},
      {"desktop_sms_open", {"Open in messaging app", "在短信应用中打开"}},
      {"desktop_sms_demo_send", {"Send from the demo phone", "用演示电话发送"}},
  };
  return texts;
}

}  // namespace

DesktopApp::DesktopApp(DesktopOptions options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
  if (languageLoader_.joinable()) languageLoader_.join();
  if (currentApp == this) currentApp = nullptr;
  if (activeConnection_) QObject::disconnect(activeConnection_);
  if (loop_) loop_->setAfterEach({});
  reminders_.reset();
  // The pages go first, then what they showed, then the screens, then the services they used.
  engine_.reset();
  // The address book may still be loading on its own thread: let it finish first.
  PersonalAddressBook::waitForBackgroundLoad();
  Presenter::shared().reset();
  PresenterModel::setCurrent(nullptr);
  NavigationModel::setCurrent(nullptr);
  delete presenterModel_;
  delete navigationModel_;
  navigation_.reset();
  delegate_.reset();
  IdleTimer::setShared(nullptr);
  idleTimer_.reset();
  if (languageObserver_ != 0) NotificationCenter::defaultCenter().remove(languageObserver_);
  UrlOpener::setShared(nullptr);
  urlOpener_.reset();
  MessageComposer::setShared(nullptr);
  delete composer_;
  SavePanel::setShared(nullptr);
  delete savePanel_;
  Pasteboard::setGeneral(nullptr);
  pasteboard_.reset();
  Notifier::setShared(nullptr);
  notifier_.reset();
  ApplicationState::setActive(true);
  Telephony::setShared(nullptr);
  delete phone_;
  systemTelephony_.reset();
  HttpClient::setShared(nullptr);
  http_.reset();
  simulator_.reset();
  TextMetrics::setShared(nullptr);
  if (keyring_ && SecretStore::shared() == keyring_) SecretStore::setShared(nullptr);
  if (loop_ && &MainLoop::main() == loop_.get()) MainLoop::setMain(nullptr);
  loop_.reset();
}

void DesktopApp::prepareWindow() {
  if (engine_) return;
  // The window's QML, and the page of the root screen that it shows first (buildRootScreen),
  // compile on the engine's loader thread while the client starts; load() and the stack's
  // push then find them compiled (or wait for the rest).
  if (QQuickStyle::name() != "Material") QQuickStyle::setStyle("Material");
  // Text drawn from the font's hinted glyphs, as the desktop draws it: the window's text never
  // scales, and with a software-rasterised GL a frame costs about a third less than with
  // distance-field glyphs.
  QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
  // A use the linker cannot drop: the module registers itself when the engine imports it.
  void (*volatile keepTypes)() = &qml_register_types_Dialbridge;
  (void)keepTypes;
  currentApp = this;
  engine_ = std::make_unique<QQmlApplicationEngine>();
  engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine_->addImageProvider(QStringLiteral("tinted"), new TintedIconProvider);
  precompiled_.push_back(new QQmlComponent(engine_.get(), QUrl(kMainQml), QQmlComponent::Asynchronous, engine_.get()));
  precompiled_.push_back(new QQmlComponent(engine_.get(), QUrl(pageUrl(QStringLiteral("HomeController"))),
                                           QQmlComponent::Asynchronous, engine_.get()));
}

bool DesktopApp::start() {
  Log::setVerbose(options_.verbose);
  if (!options_.home.empty()) {
    std::error_code ec;
    std::filesystem::path home = std::filesystem::absolute(options_.home, ec);
    std::filesystem::create_directories(home, ec);
    if (ec || !std::filesystem::is_directory(home)) {
      error_ = "cannot use " + options_.home + " as the app home";
      return false;
    }
    Paths::setHome(home);
  }
  if (!options_.contacts.empty()) {
    if (!std::filesystem::exists(options_.contacts)) {
      error_ = "no address book at " + options_.contacts;
      return false;
    }
    PersonalAddressBook::setSource(AddressBookSource::fromPath(options_.contacts));
  }

  // The language table loads (and a first run writes the language setting) beside what
  // follows; the home screen's first text waits for it if need be.
  languageLoader_ = std::thread([] { LocalizationManager::shareManager(); });

  prepareWindow();

  loop_ = std::make_unique<QtMainLoop>();
  MainLoop::setMain(loop_.get());
  TextMetrics::setShared(std::make_shared<QtTextMetrics>());
  http_ = std::make_unique<CurlHttpClient>();
  HttpClient::setShared(http_.get());
  // Remembered host passwords go to the desktop's keyring where a session bus may answer;
  // nothing is loaded or connected until a password is first read or saved.
  if (sessionBusMayAnswer()) {
    keyring_ = std::make_shared<SecretServiceStore>();
    SecretStore::setShared(keyring_);
  }

  selectGateway();
  if (!error_.empty()) return false;
  installTelephony();
  idleTimer_ = std::make_unique<ScreenSaverIdleTimer>();
  IdleTimer::setShared(idleTimer_.get());
  urlOpener_ = std::make_unique<DesktopUrlOpener>();
  UrlOpener::setShared(urlOpener_.get());
  pasteboard_ = std::make_unique<QtPasteboard>();
  Pasteboard::setGeneral(pasteboard_.get());
  notifier_ = std::make_unique<DesktopNotifier>();
  Notifier::setShared(notifier_.get());
  installMessageComposer();
  savePanel_ = new DesktopSavePanel(this);
  SavePanel::setShared(savePanel_);
  // A language switched in the settings re-texts the window's own parts at once.
  languageObserver_ = NotificationCenter::defaultCenter().observe(service::kNotiLanguageChanged, [this] {
    QTimer::singleShot(0, this, [this] {
      if (language() == language_) return;
      language_ = language();
      emit languageChanged();
    });
  });

  delegate_ = std::make_unique<AppDelegate>();
  navigation_ = std::make_unique<NavigationController>();
  delegate_->launch([this] { buildRootScreen(); });
  navigationModel_ = new NavigationModel(*navigation_, this);
  presenterModel_ = new PresenterModel(Presenter::shared(), this);

  // Replies, timers and background work may change a screen without saying so: read every
  // screen again once the loop has run them (one refresh for a burst).
  auto refreshQueued = std::make_shared<bool>(false);
  loop_->setAfterEach([this, refreshQueued] {
    if (*refreshQueued) return;
    *refreshQueued = true;
    QTimer::singleShot(0, this, [this, refreshQueued] {
      *refreshQueued = false;
      ScreenModel::refreshAll();
      if (language() != language_) {
        language_ = language();
        emit languageChanged();
      }
    });
  });

  NavigationModel::setCurrent(navigationModel_);
  PresenterModel::setCurrent(presenterModel_);
  engine_->load(QUrl(kMainQml));
  qDeleteAll(precompiled_);
  precompiled_.clear();
  if (engine_->rootObjects().isEmpty()) {
    error_ = "the window could not be built";
    return false;
  }
  if (QQuickWindow* shown = window()) {
    shown->installEventFilter(new ButtonKeys(shown));
    new TextChangeAnnouncer(shown);
    connect(
        shown, &QQuickWindow::frameSwapped, this,
        [this] {
          drawn_ = true;
          emit drawnChanged();
        },
        Qt::SingleShotConnection);
  }
  PasswordAccessible::install();

  // Reminders of the remembered account's booked conferences; a button of one, or one asked
  // in the window, brings the window to the front.
  reminders_ = std::make_unique<ReminderService>(*navigation_);
  reminders_->raiseWindow = [this] {
    if (QQuickWindow* shown = window()) {
      shown->show();
      shown->raise();
      shown->requestActivate();
    }
  };
  reminders_->start();

  // The window coming to the front is the application becoming active.
  activeConnection_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    ApplicationState::setActive(s == Qt::ApplicationActive);
    if (s == Qt::ApplicationActive) delegate_->applicationDidBecomeActive();
    if (s == Qt::ApplicationInactive) delegate_->applicationWillResignActive();
  });
  return true;
}

void DesktopApp::selectGateway() {
  std::string base = options_.gateway;
  if (base.empty()) base = DIALBRIDGE_DEFAULT_GATEWAY;
  if (!base.empty()) {
    if (options_.largeConference.members > 0) {
      error_ = "--large-conference needs the built-in gateway, and this build uses " + base;
      return;
    }
    GatewayEndpoint::setBaseUrl(base);
    Log::debug("gateway " + GatewayEndpoint::baseUrl());
    return;
  }
  // One user at a time: a few workers serve the app well.
  sim::GatewayServer::Options options;
  options.threads = 4;
  options.service.largeConference = options_.largeConference;
  simulator_ = std::make_unique<sim::GatewayServer>(options);
  if (simulator_->start(0, "127.0.0.1") == 0) {
    error_ = "the embedded gateway could not start on 127.0.0.1";
    simulator_.reset();
    return;
  }
  GatewayEndpoint::setBaseUrl(simulator_->baseUrl());
  Log::debug("embedded gateway on " + simulator_->baseUrl());
}

void DesktopApp::installTelephony() {
  if (simulator_) {
    phone_ = new DemoPhone(
        simulator_->service(), [this] { delegate_->applicationDidBecomeActive(); }, this);
    Telephony::setShared(phone_);
  } else {
    systemTelephony_ = std::make_unique<DesktopTelephony>();
    Telephony::setShared(systemTelephony_.get());
  }
}

void DesktopApp::installMessageComposer() {
  DesktopMessageComposer::Handoff handoff;
  if (phone_ != nullptr) {
    // The demo phone sends it over the simulator's line.
    handoff = [phone = phone_](const std::vector<std::string>& recipients, const std::string& body) {
      return phone->sendText(recipients, body) ? MessageComposer::kSent : MessageComposer::kFailed;
    };
  } else {
    // A messaging program takes it from here; whether it is sent is up to the user there.
    handoff = [](const std::vector<std::string>& recipients, const std::string& body) {
      return openWithSystem(DesktopMessageComposer::smsUrl(recipients, body)) ? MessageComposer::kUnknown
                                                                              : MessageComposer::kFailed;
    };
  }
  composer_ = new DesktopMessageComposer(std::move(handoff), this);
  MessageComposer::setShared(composer_);
}

void DesktopApp::buildRootScreen() {
  auto home = std::make_shared<HomeController>();
  home->setScreenHeight(800);
  navigation_->setRoot(home);
}

QQuickWindow* DesktopApp::window() const {
  if (!engine_ || engine_->rootObjects().isEmpty()) return nullptr;
  return qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
}

DesktopApp* DesktopApp::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(currentApp, QJSEngine::CppOwnership);
  return currentApp;
}

QString DesktopApp::pageUrl(const QString& className) const {
  return QStringLiteral("qrc:/qt/qml/Dialbridge/qml/screens/%1.qml")
      .arg(havePage("qml/screens", className) ? className : QStringLiteral("GenericScreen"));
}

QString DesktopApp::overlayUrl(const QString& className) const {
  return QStringLiteral("qrc:/qt/qml/Dialbridge/qml/overlays/%1.qml")
      .arg(havePage("qml/overlays", className) ? className : QStringLiteral("GenericOverlay"));
}

bool DesktopApp::demo() const { return simulator_ != nullptr; }

QString DesktopApp::gateway() const { return QString::fromStdString(GatewayEndpoint::baseUrl()); }

QString DesktopApp::language() const { return QString::fromStdString(LocalizationManager::shareManager().language()); }

QString DesktopApp::version() const { return DIALBRIDGE_VERSION; }

QString DesktopApp::image(const QString& name) const { return ImageCatalog::url(name).toString(); }

QString DesktopApp::text(const QString& key) const {
  const std::string k = key.toStdString();
  const auto& texts = desktopTexts();
  if (auto it = texts.find(k); it != texts.end()) {
    const bool chinese = LocalizationManager::shareManager().language().rfind("zh", 0) == 0;
    return QString::fromUtf8(chinese ? it->second.second : it->second.first);
  }
  return QString::fromStdString(localized(k));
}

bool DesktopApp::openUrl(const QString& url) const { return openWithSystem(url.toStdString()); }

}  // namespace dialbridge
