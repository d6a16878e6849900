// Reading tel: links: the links the app's notices write, other numbers, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "booking/CalendarInvite.h"
#include "conference/DialLink.h"

namespace dialbridge {
namespace {

using Kind = DialLink::Kind;

// A conference link is the access, a pause of ",,", "p", "w" or ";", then the code. "%23" decodes
// to "#", a trailing "#" is dropped from the code, and spaces, dots, dashes and brackets drop out
// of the access. Once an extension or a second dial group appears, the link is an ordinary number:
// the digits after the pause go to postDial, with ",," written as ",". A phone-context is not
// joined to the access.
TEST(DialLinkTest, ReadsConferencesNumbersAndRefusals) {
  const struct {
    const char* link;
    Kind kind;
    const char* access;  // or the reason's beginning for kInvalid
    const char* code = "";
    const char* postDial = "";
    const char* extension = "";
  } cases[] = {
      // As the notice writes them, and as other programs pass them on.
      {"tel:4008101234,,80001%23", Kind::kConference, "4008101234", "80001"},
      {"tel:4008101234,,80001#", Kind::kConference, "4008101234", "80001"},
      {"TEL:4008101234,,80001", Kind::kConference, "4008101234", "80001"},
      {"  tel:+86-10-6552-9988,,80001%23\n", Kind::kConference, "+861065529988", "80001"},
      {"tel:%2B86%2010%206552%209988%2C%2C80001%23", Kind::kConference, "+861065529988", "80001"},
      {"tel:(010) 6552.9988pp80001#", Kind::kConference, "01065529988", "80001"},
      {"tel:01065529988w80001", Kind::kConference, "01065529988", "80001"},
      {"tel:01065529988;80001#", Kind::kConference, "01065529988", "80001"},
      {"tel://4008101234,,8*0001#", Kind::kConference, "4008101234", "8*0001"},
      // Other numbers.
      {"tel:+86-10-6552-9988", Kind::kNumber, "+861065529988"},
      {"tel:6552-9988;phone-context=+86-10", Kind::kNumber, "65529988"},
      {"tel:+1-201-555-0123;ext=1234", Kind::kNumber, "+12015550123", "", "", "1234"},
      {"tel:4008101234,,80001#;ext=12", Kind::kNumber, "4008101234", "", "80001#", "12"},
      {"tel:4008101234,,80001#,,1234#", Kind::kNumber, "4008101234", "", "80001#,1234#"},
      {"tel:*31#13800138000", Kind::kNumber, "*31#13800138000"},
      {"tel:4008101234,,#", Kind::kNumber, "4008101234", "", "#"},
      // Refused.
      {"mailto:someone@example.com", Kind::kInvalid, "not a tel: link"},
      {"tel:", Kind::kInvalid, "no telephone number"},
      {"tel:,,80001#", Kind::kInvalid, "no telephone number"},
      {"tel:400810%", Kind::kInvalid, "broken percent-encoding"},
      {"tel:400810%2", Kind::kInvalid, "broken percent-encoding"},
      {"tel:400810%zz", Kind::kInvalid, "broken percent-encoding"},
      {"tel:4008%0A101234", Kind::kInvalid, "characters that are not"},
      {"tel:4008%00101234", Kind::kInvalid, "characters that are not"},
      {"tel:4008\xe2\x80\x8b"
       "101234",
       Kind::kInvalid, "characters that are not"},
      {"tel:400+8101234", Kind::kInvalid, "'+' inside"},
      {"tel:4008101234<script>", Kind::kInvalid, "unexpected character '<'"},
      {"tel:4008101234;ext=abc", Kind::kInvalid, "the extension"},
      {"tel:4008101234;phone-context=", Kind::kInvalid, "an empty phone-context"},
      {"tel:123456789012345678901234567890123", Kind::kInvalid, "a number longer"},
  };
  // Refusals cover bad or partial percent escapes, control or invisible characters even when
  // percent-encoded, a '+' inside the number, other punctuation, a non-digit extension, an empty
  // phone-context and an over-long number.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const DialLink link = DialLink::parse(c.link);
    ASSERT_EQ(link.kind, c.kind) << link.reason;
    if (c.kind == Kind::kInvalid) {
      // rfind from position 0 only asks whether the reason starts with the expected text.
      EXPECT_EQ(link.reason.rfind(c.access, 0), 0u) << link.reason;
      continue;
    }
    EXPECT_EQ(link.access, c.access);
    EXPECT_EQ(link.code, c.code);
    EXPECT_EQ(link.postDial, c.postDial);
    EXPECT_EQ(link.extension, c.extension);
  }
}

// For each pair, the link the app writes parses as a conference. Writing it again from the parsed
// parts gives the same link, even where the access had spaces, dashes or a trailing "ext".
TEST(DialLinkTest, EveryLinkTheAppWritesReadsBack) {
  const struct {
    const char* access;
    const char* conference;
  } cases[] = {{"4008101234", "80001"}, {"+86 10 6552 9988", "123456789"}, {"010-6552-9988 ext", "8*01"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.access);
    const DialLink link = DialLink::parse(CalendarInvite::dialLink(c.access, c.conference));
    ASSERT_EQ(link.kind, Kind::kConference) << link.reason;
    EXPECT_EQ(CalendarInvite::dialLink(link.access, link.code), CalendarInvite::dialLink(c.access, c.conference));
  }
}

TEST(DialLinkTest, HugeInputIsRefusedUnread) {
  // 1 << 20 is 1,048,576 digits, far past the 512-character cap, so only the length reason comes
  // back. The 500 dashes plus "tel:" make 504 characters, which stays within the cap.
  const std::string huge = "tel:" + std::string(1 << 20, '1');
  EXPECT_EQ(DialLink::parse(huge).reason, "the link is longer than 512 characters");
  // Within the length, separators alone never make a number.
  EXPECT_EQ(DialLink::parse("tel:" + std::string(500, '-')).kind, Kind::kInvalid);
}

TEST(DialLinkTest, CopyTextKeepsPausesAndExtension) {
  // The copy form keeps ";ext=" with the extension and writes each "p" pause as a comma, so
  // "123p4p5" becomes "123,4,5".
  EXPECT_EQ(DialLink::parse("tel:+1-201-555-0123;ext=12").copyText(), "+12015550123;ext=12");
  EXPECT_EQ(DialLink::parse("tel:123p4p5").copyText(), "123,4,5");
  // looksLikeLink ignores leading spaces and letter case; a bare code is no link.
  EXPECT_FALSE(DialLink::looksLikeLink("80001"));
  EXPECT_TRUE(DialLink::looksLikeLink(" Tel:1"));
}

}  // namespace
}  // namespace dialbridge
