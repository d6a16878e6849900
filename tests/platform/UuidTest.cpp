#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/Uuid.h"

namespace dialbridge {
namespace {

// Version 4 (random), RFC 4122 variant, upper-case hex; no two alike.
TEST(Uuid, RandomVersionFourInUpperCaseAndUnique) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = makeUuid();
    ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
    EXPECT_TRUE(seen.insert(uuid).second) << "repeated " << uuid;
  }
}

}  // namespace
}  // namespace dialbridge
