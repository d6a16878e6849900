#include <gtest/gtest.h>

#include <string>

#include "platform/Json.h"

namespace dialbridge {
namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(JsonRepair, ReplacesMalformedUtf8AndBadEscapes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {R"({"a":"plain \u4e2d \ud83c\udf89 \" \\ \/ \b\f\n\r\t"})",
       R"({"a":"plain \u4e2d \ud83c\udf89 \" \\ \/ \b\f\n\r\t"})"},
      {"{\"a\":\"\xe4\xb8\xad\xf0\x9f\x8e\x89\"}", "{\"a\":\"\xe4\xb8\xad\xf0\x9f\x8e\x89\"}"},  // valid UTF-8
      {"\"\xff\"", "\"" + R + "\""},                                                             // never a lead byte
      {"\"\x80\xbf\"", "\"" + R + R + "\""},                  // lone continuation bytes
      {"\"\xc0\xaf\"", "\"" + R + R + "\""},                  // overlong
      {"\"\xe4\xb8\"", "\"" + R + "\""},                      // truncated: one replacement
      {"\"\xe4\xb8", R"(")" + R},                             // truncated at the end
      {"\"\xed\xa0\x80\"", "\"" + R + R + R + "\""},          // an encoded surrogate
      {"\"\xf4\x90\x80\x80\"", "\"" + R + R + R + R + "\""},  // beyond U+10FFFF
      {R"("\ud800")", "\"" + R + "\""},                       // lone high surrogate
      {R"("\ud800\u0041")", "\"" + R + "\\u0041\""},          // high surrogate before a non-surrogate
      {R"("\udc00x")", "\"" + R + "x\""},                     // lone low surrogate
      {R"("\u12G4")", "\"" + R + "G4\""},                     // too few hex digits
      {R"("\u")", "\"" + R + "\""},
      {R"("\q\x\')", "\"" + R + R + R},                                  // unknown escapes
      {"\"\\\xe4\xb8\xad\"", "\"" + R + "\""},                           // backslash before a multibyte character
      {"\"a\\", "\"a" + R},                                              // backslash at the end
      {"\"tab\there\nnul\0\""s, "\"tab\\u0009here\\u000anul\\u0000\""},  // raw control characters
      {"{\"a\"\n:\t1}", "{\"a\"\n:\t1}"},                                // whitespace outside strings stays
      {R"(["\"", "\\", "x"])", R"(["\"", "\\", "x"])"},                  // escaped quotes do not end strings
  };
  for (const auto& c : cases) EXPECT_EQ(repairJsonText(c.in), c.out) << c.in;
}

TEST(JsonRepair, ShapeIsMeasuredOutsideStrings) {
  struct Case {
    std::string text;
    int depth;
    std::size_t values;
  } cases[] = {
      {R"([[{"a":[]}]])", 4, 6},
      {R"(["[[[[[,", "\"[[[,", {"{{{{":"]]]]"}])", 2, 6},
      {"[[[", 3, 4},  // unclosed counts too
      {"\"x" + std::string(100, ',') + "\"", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(measureJson(c.text).depth, c.depth);
    EXPECT_EQ(measureJson(c.text).values, c.values);
  }
  EXPECT_FALSE(parseJson("[" + std::string(300, '[') + std::string(301, ']')));
  EXPECT_FALSE(parseJsonLenient(std::string(300, '[') + std::string(300, ']')));
  EXPECT_TRUE(parseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
  EXPECT_TRUE(parseJson("[1,2,3]", 4));
  EXPECT_FALSE(parseJson("[1,2,3,4]", 4));
}

TEST(JsonRepair, LenientParseAcceptsWhatStrictRejects) {
  std::string text = "{\"desc\":\"caf\xe9 \\ud800 \\x\",\"result\":\"000\"}";
  EXPECT_FALSE(parseJson(text));
  auto parsed = parseJsonLenient(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["desc"], "caf" + R + " " + R + " " + R);
  EXPECT_EQ((*parsed)["result"], "000");
  // A valid surrogate pair decodes to its character.
  EXPECT_EQ((*parseJsonLenient(R"(["\ud83c\udf89"])"))[0], "\xf0\x9f\x8e\x89");
  // Structural errors still fail.
  EXPECT_FALSE(parseJsonLenient(R"({"a":)"));
  EXPECT_FALSE(parseJsonLenient("\xff"));
}

}  // namespace
}  // namespace dialbridge
