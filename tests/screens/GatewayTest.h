#pragma once

// A fresh app home in English with the simulated gateway on a loopback port, in the home's
// virtual time and without members coming and going of their own accord, reached through
// the real libcurl transport; a navigation stack over a plain root screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/LocalizationManager.h"
#include "conference/MAccountManager.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "simulator/GatewayServer.h"
#include "support/TempHome.h"

namespace dialbridge::test {

class GatewayTest : public ::testing::Test {
 protected:
  class RootScreen : public ViewController {
   public:
    std::string className() const override { return "RootScreen"; }
  };

  void SetUp() override {
    ASSERT_EQ(HttpClient::shared(), nullptr) << "the real transport is under test";
    Presenter::shared().reset();
    SettingsStore& store = SettingsStore::standard();
    store.set("LocalLanguage", "en");
    store.set("UUIDKEY", "6F9619FF-8B86-4011-B42D-00C04FC964FF");
    LocalizationManager::shareManager().reloadLanguage();
    MAccountManager::resetShared();

    sim::GatewayServer::Options options;
    VirtualLoop* loop = &home.loop();
    options.service.clock = [loop] { return loop->now(); };
    options.service.churnInterval = churnInterval;  // by default nobody comes or goes but those the test moves
    options.threads = 4;
    callInDelay = options.service.callInDelay;
    server = std::make_unique<sim::GatewayServer>(options);
    ASSERT_NE(server->start(0), 0);
    GatewayEndpoint::setBaseUrl(server->baseUrl());
    nav = std::make_unique<NavigationController>(std::make_shared<RootScreen>());
  }
  void TearDown() override {
    nav.reset();
    server->stop();
    Presenter::shared().reset();
  }

  bool runUntil(const std::function<bool()>& done) { return home.loop().runUntil(done, 10.0); }
  template <typename Screen>
  Screen* topAs() {
    return dynamic_cast<Screen*>(nav->top());
  }

  // Seconds between the demo conference's comings and goings; set in a fixture's constructor.
  double churnInterval = 0;
  TempHome home;
  std::unique_ptr<sim::GatewayServer> server;
  std::unique_ptr<NavigationController> nav;
  double callInDelay = 0;
};

}  // namespace dialbridge::test
