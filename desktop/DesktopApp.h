#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "DemoPhone.h"
#include "DesktopMessageComposer.h"
#include "DesktopOptions.h"
#include "DesktopSavePanel.h"

class QQmlComponent;
class QQuickWindow;

namespace dialbridge {

class AppDelegate;
class CurlHttpClient;
class DesktopNotifier;
class DesktopTelephony;
class ScreenSaverIdleTimer;
class DesktopUrlOpener;
class NavigationController;
class NavigationModel;
class PresenterModel;
class ReminderService;
class QtPasteboard;
class QtMainLoop;
class SecretStore;
namespace sim {
class GatewayServer;
}

// The desktop application: installs the platform pieces (main loop, font metrics, HTTP,
// telephony), picks the gateway (the --gateway flag, else the build's default, else an
// embedded simulator on a free loopback port), launches the application delegate with the
// home screen as the root of the navigation stack, and shows it in a Qt Quick window.
// QML sees it as the singleton App (the demo telephone as App.phone), the stack as
// Navigation, alerts and overlays as Presenter (all in the module "Dialbridge").
// Needs a QGuiApplication. Destroy it before the QGuiApplication.
class DesktopApp : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  // The demo telephone of the embedded gateway; null with a real gateway.
  Q_PROPERTY(dialbridge::DemoPhone* phone READ phone CONSTANT)
  // The text-message composer's dialog.
  Q_PROPERTY(dialbridge::DesktopMessageComposer* composer READ composer CONSTANT)
  // The save dialog's state.
  Q_PROPERTY(dialbridge::DesktopSavePanel* savePanel READ savePanel CONSTANT)
  Q_PROPERTY(bool demo READ demo CONSTANT)
  Q_PROPERTY(QString gateway READ gateway CONSTANT)
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  Q_PROPERTY(QString version READ version CONSTANT)
  // True once the window has drawn its first frame: pages build what the first frame does not
  // show after it.
  Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

 public:
  explicit DesktopApp(DesktopOptions options, QObject* parent = nullptr);
  ~DesktopApp() override;

  // Starts compiling the window and the home page on the engine's loader thread, so that a
  // caller can do so before other work (start() does it when not done before).
  void prepareWindow();
  // Sets everything up and loads the window. False (with error()) when it cannot.
  bool start();
  const std::string& error() const { return error_; }

  bool demo() const;
  QString gateway() const;
  QString language() const;
  QString version() const;
  bool drawn() const { return drawn_; }

  // The engine's singleton: the app that made the engine.
  static DesktopApp* create(QQmlEngine* engine, QJSEngine* scripts);

  // The page for a screen or overlay class: its own page when the module has one, else the
  // generic one ("screens/GenericScreen.qml", "overlays/GenericOverlay.qml").
  Q_INVOKABLE QString pageUrl(const QString& className) const;
  Q_INVOKABLE QString overlayUrl(const QString& className) const;

  // The file URL of a screen image ("lockH.png" → images/lockH.svg); "" when none.
  Q_INVOKABLE QString image(const QString& name) const;
  // The text of a language key, or of one of the desktop's own keys ("desktop_back", ...).
  Q_INVOKABLE QString text(const QString& key) const;
  // Opens a web or "tel:" address with the system.
  Q_INVOKABLE bool openUrl(const QString& url) const;

  QQmlApplicationEngine& engine() { return *engine_; }
  QQuickWindow* window() const;
  NavigationController& navigation() const { return *navigation_; }
  NavigationModel* navigationModel() const { return navigationModel_; }
  PresenterModel* presenterModel() const { return presenterModel_; }
  DemoPhone* phone() const { return phone_; }
  DesktopMessageComposer* composer() const { return composer_; }
  DesktopSavePanel* savePanel() const { return savePanel_; }
  sim::GatewayServer* simulator() const { return simulator_.get(); }
  AppDelegate& delegate() const { return *delegate_; }

 signals:
  void languageChanged();
  void drawnChanged();

 private:
  void selectGateway();
  void installTelephony();
  void installMessageComposer();
  void buildRootScreen();

  DesktopOptions options_;
  std::string error_;
  std::thread languageLoader_;
  std::unique_ptr<QtMainLoop> loop_;
  std::unique_ptr<CurlHttpClient> http_;
  std::unique_ptr<sim::GatewayServer> simulator_;
  std::shared_ptr<SecretStore> keyring_;
  std::unique_ptr<DesktopTelephony> systemTelephony_;
  std::unique_ptr<ScreenSaverIdleTimer> idleTimer_;
  std::unique_ptr<DesktopUrlOpener> urlOpener_;
  std::unique_ptr<QtPasteboard> pasteboard_;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::unique_ptr<ReminderService> reminders_;
  DesktopMessageComposer* composer_ = nullptr;  // a child of this
  DesktopSavePanel* savePanel_ = nullptr;       // a child of this
  std::uint64_t languageObserver_ = 0;
  DemoPhone* phone_ = nullptr;  // a child of this
  std::unique_ptr<AppDelegate> delegate_;
  std::unique_ptr<NavigationController> navigation_;
  NavigationModel* navigationModel_ = nullptr;
  PresenterModel* presenterModel_ = nullptr;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QList<QQmlComponent*> precompiled_;  // children of the engine, until load()
  QMetaObject::Connection activeConnection_;
  QString language_;
  bool drawn_ = false;
};

}  // namespace dialbridge
