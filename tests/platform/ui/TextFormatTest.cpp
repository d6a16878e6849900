/*
 * Checks that formatText fills %d, %i, %ld, %@ and %s from the arguments in order, turns %% into
 * %, and leaves %n, %x and a trailing lone % as written.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextFormat.h"

namespace dialbridge {
namespace {

TEST(TextFormat, FillsPlaceholdersInOrderAndNeverReadsPastTheArguments) {
  struct Case {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
  };
  // In the fourth case only the first %@ has an argument, so the second %@ and the %s become empty
  // and leave their spaces behind.
  for (const Case& c : std::vector<Case>{
           {"%d attempts", {"4"}, "4 attempts"},
           {"Last: %@", {"05-01 10:00:00"}, "Last: 05-01 10:00:00"},
           {"%@ and %i, %ld%%", {"a", "2", "3"}, "a and 2, 3%"},
           {"%@ %@ %s %n %x", {"a"}, "a   %n %x"},
           {"trailing %", {}, "trailing %"},
       }) {
    EXPECT_EQ(formatText(c.format, c.arguments), c.expected) << c.format;
  }
  EXPECT_EQ(formatText("wait %d minutes", 5), "wait 5 minutes");
}

}  // namespace
}  // namespace dialbridge
