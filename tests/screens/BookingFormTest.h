#pragma once

#include <memory>

#include "ScreenTest.h"
#include "booking/CreateMeetController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/ui/NavigationController.h"

namespace dialbridge::test {

// The booking form of the account "host" on top of a stand-in for the running list, against a
// fake gateway.
class BookingFormTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }

  // Root, a stand-in for the running list, the booking form on top.
  CreateMeetController& open() {
    nav = std::make_unique<NavigationController>(std::make_shared<RootScreen>());
    nav->push(std::make_shared<RootScreen>());
    auto form = std::make_shared<CreateMeetController>();
    form->strAccount = "host";
    nav->push(form);
    return *form;
  }

  std::unique_ptr<NavigationController> nav;
};

}  // namespace dialbridge::test
