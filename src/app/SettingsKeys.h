#pragma once

// Every key of the per-user settings store. Values are strings; flags are "YES" and "NO".
namespace dialbridge::settings {

// Live conference refresh interval: "5s", "10s" or "20s" (seeded "5s" at launch).
inline constexpr char kUpdateTime[] = "updateTime";
// Dial-in access number in use (seeded with the service's default number at launch).
inline constexpr char kAccessCode[] = "accessCode";
// Installation's device identifier, a 36-character UUID text (created once at launch).
inline constexpr char kUUIDKey[] = "UUIDKEY";
// The verified phone number of this device.
inline constexpr char kTelephone[] = "telephone";
// "YES" while a sent verification code awaits entry, "NO" otherwise.
inline constexpr char kVerifyIn[] = "VERIFY_IN";
// Seconds since 1970 with six fraction digits: when the verification code was sent.
inline constexpr char kVerifyTime[] = "VERIFY_TIME";
// Number under verification.
inline constexpr char kVerifyPhone[] = "VERIFY_PHONE";
// Serial id of the code-distribution reply, needed to verify the code.
inline constexpr char kVerifySerialId[] = "VERIFY_SERIALID";
// "YES" once the home screen's first-run introduction has been shown.
inline constexpr char kIntroduceHome[] = "Introduce_home";
// "YES" or "NO" (absent reads as "NO"): keep the display lit during live control.
inline constexpr char kHighlightKey[] = "HIGHLIGHTKEY";
// Interface language: "default" (follow the system), "zh-Hans" or "en".
inline constexpr char kLocalLanguage[] = "LocalLanguage";
// "NO" once the access-number table has been set up on first run.
inline constexpr char kFirest[] = "firest";
// Live control's extras, each "YES" or "NO" (absent reads as "YES"):
// keep an attendance ledger of every conference watched,
inline constexpr char kAttendanceLedger[] = "attendanceLedger";
// show phone callers by the name of the matching contact,
inline constexpr char kCallerNames[] = "callerNames";
// a desktop notification when members join or leave while the window is in the background,
inline constexpr char kJoinAlerts[] = "joinAlerts";
// a warning five minutes before a booked conference's end time.
inline constexpr char kEndWarning[] = "endWarning";
// Also "YES" or "NO" (absent: "YES"): the summary after a call when live control leaves a
// conference that ended.
inline constexpr char kCallSummary[] = "callSummary";
// The platform's list of preferred languages; read, never written.
inline constexpr char kAppleLanguages[] = "AppleLanguages";

}  // namespace dialbridge::settings
