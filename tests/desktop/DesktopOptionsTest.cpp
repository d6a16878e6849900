/*
 * Tests DesktopOptions::parse, which turns a list of command-line arguments into options or
 * returns nothing and puts the reason in the error string. Flags take values either as the next
 * argument or after "=", and one tel: link may stand among them. The second test checks the exact
 * message for each kind of mistake.
 */
#include <gtest/gtest.h>

#include "DesktopOptions.h"

namespace dialbridge {
namespace {

TEST(DesktopOptionsTest, ParsesEveryFlagInBothForms) {
  std::string error;
  auto options = DesktopOptions::parse({"--gateway", "http://gw.example.com:8080", "--home=/tmp/h", "--contacts",
                                        "people.vcf", "--screenshot=shot.png", "--verbose"},
                                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->gateway, "http://gw.example.com:8080");
  EXPECT_EQ(options->home, "/tmp/h");
  EXPECT_EQ(options->contacts, "people.vcf");
  EXPECT_EQ(options->screenshot, "shot.png");
  EXPECT_TRUE(options->verbose);
  EXPECT_FALSE(options->help);

  // The large-conference value splits on colons into code, member count and churn.
  auto large = DesktopOptions::parse({"--large-conference", "90001:10000:50"}, error);
  ASSERT_TRUE(large) << error;
  EXPECT_EQ(large->largeConference.code, "90001");
  EXPECT_EQ(large->largeConference.members, 10000);
  EXPECT_EQ(large->largeConference.churn, 50);

  auto none = DesktopOptions::parse(std::vector<std::string>{}, error);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->gateway.empty());
  // An empty argument list parses and leaves the gateway empty. The help result is dereferenced
  // unchecked, so a parse failure here would crash the test rather than fail it.
  EXPECT_TRUE(DesktopOptions::parse({"--help"}, error)->help);

  // A tel: link, as the desktop entry passes it, before or after the flags.
  auto link = DesktopOptions::parse({"TEL:4008190000,,80001%23", "--home", "/tmp/h"}, error);
  ASSERT_TRUE(link) << error;
  EXPECT_EQ(link->link, "TEL:4008190000,,80001%23");
  EXPECT_EQ(link->home, "/tmp/h");
}

TEST(DesktopOptionsTest, RefusesMistakesWithAReason) {
  // Each case pairs an argument list with its exact error text. Note that "--home=" with nothing
  // after it counts as a missing value, and that --large-conference and --gateway cannot be
  // combined.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--gateway"}, "--gateway needs a value"},
      {{"--home="}, "--home needs a value"},
      {{"--gateway", "gw.example.com"}, "--gateway needs an http:// or https:// address"},
      {{"--verbose=yes"}, "--verbose takes no value"},
      {{"--colour"}, "unknown argument --colour"},
      {{"extra"}, "unknown argument extra"},
      {{"tel:1", "tel:2"}, "give one tel: link at a time"},
      {{"--large-conference=90001:10"},
       "--large-conference: a large conference is CODE:MEMBERS:CHURN, e.g. 90001:10000:50"},
      {{"--large-conference", "90001:10:1", "--gateway", "http://gw.example.com"},
       "--large-conference runs on the embedded gateway; leave out --gateway"},
  };
  for (const auto& [args, reason] : cases) {
    std::string error;
    // The first argument labels which case failed.
    EXPECT_FALSE(DesktopOptions::parse(args, error)) << args.front();
    EXPECT_EQ(error, reason);
  }
}

}  // namespace
}  // namespace dialbridge
