#pragma once

#include <string>

namespace dialbridge::sim {

// The "result" codes the gateway answers with. The client acts on "000", "007" and "999";
// every other code is a refusal it reports with its general failure message.
namespace result {
inline constexpr char kSuccess[] = "000";
inline constexpr char kNotJson[] = "001";            // body is not one JSON object
inline constexpr char kUnknownCommand[] = "002";     // command missing or not one of the nineteen
inline constexpr char kBadSender[] = "003";          // sender is not the mobile app
inline constexpr char kBadTimestamp[] = "004";       // timestamp not "yyyyMMddHHmmss"
inline constexpr char kStaleTimestamp[] = "005";     // timestamp more than 10 minutes off the gateway's clock
inline constexpr char kBadSignature[] = "006";       // verifyData does not match
inline constexpr char kNotInProgress[] = "007";      // conference not running (state query and control commands)
inline constexpr char kMissingField[] = "008";       // a required field is absent, empty or not a string
inline constexpr char kLoginFailed[] = "009";        // unknown identity or wrong password
inline constexpr char kUnknownConference[] = "010";  // no such conference code
inline constexpr char kBadBookingTimes[] = "011";    // booking times malformed or not acceptable
inline constexpr char kLocked[] = "012";             // conference locked: nobody may join
inline constexpr char kUnknownMember[] = "013";      // no member with that userId in the conference
inline constexpr char kBadAction[] = "014";          // action or option value not allowed for the command
inline constexpr char kBadTelephone[] = "015";       // telephone number(s) malformed
inline constexpr char kWrongAuthCode[] = "016";      // verification code does not match
inline constexpr char kAuthCodeExpired[] = "017";    // verification unknown, used up, expired or for another phone
inline constexpr char kBadEmail[] = "018";           // receiver list empty or an address malformed
inline constexpr char kUnknownAccount[] = "019";     // booking for an account that does not exist
inline constexpr char kConferenceEnded[] = "020";    // conference already ended
inline constexpr char kTooMany[] = "021";            // a limit reached (numbers per call, members, bookings, receivers)
inline constexpr char kInternal[] = "098";           // the gateway failed to process a valid request
inline constexpr char kUnknownListed[] = "999";      // unknown account or code in lists and contact queries
}  // namespace result

}  // namespace dialbridge::sim
