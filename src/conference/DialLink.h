#pragma once

#include <string>
#include <string_view>

namespace dialbridge {

// What a "tel:" link opened with the app asks for. The app's own notices write
// "tel:ACCESS,,CODE%23" (dial the access number, wait, key in the conference number and
// '#'); such a link reads as a conference. Any other well-formed telephone link reads as a
// plain number, which the app only offers to copy. Percent-encoding, visual separators
// ("-", ".", " ", brackets), the pauses ',', 'p', 'w' and a ';' before digits, a missing
// '#', and the parameters ";ext=" and ";phone-context=" are understood; anything else is
// refused with a reason. The texts kept hold digits, '*', '#' and a leading '+' only.
//   DialLink link = DialLink::parse(argument);
//   if (link.kind == DialLink::Kind::kConference) ask(link.access, link.code);
struct DialLink {
  enum class Kind {
    kInvalid,     // not a telephone link we can read: see reason
    kConference,  // an access number, a pause and a conference number
    kNumber,      // any other telephone number
  };

  // Longer links are refused before they are read: no number needs a fraction of it.
  static constexpr std::size_t kMaxLength = 512;
  static constexpr std::size_t kMaxDigits = 32;  // per number, separators left out

  Kind kind = Kind::kInvalid;
  std::string access;     // the number dialled first ("+861012345678")
  std::string code;       // kConference: the conference number keyed in after the pause
  std::string postDial;   // kNumber: what is keyed in after a pause ("" for none)
  std::string extension;  // kNumber: the ";ext=" parameter
  std::string reason;     // kInvalid: why, in English, for logs and the command line

  // Reads a link ("tel:..."; the scheme in any case, surrounding blanks ignored).
  static DialLink parse(std::string_view text);
  // Whether a text is meant as a telephone link (starts with "tel:" in any case).
  static bool looksLikeLink(std::string_view text);

  // kNumber: the number to copy, pauses as ',' and the extension as ";ext=".
  std::string copyText() const;
};

}  // namespace dialbridge
