#pragma once

#include <string>

#include "platform/Json.h"

namespace dialbridge {
struct MConfModel;
struct OnlineUserInfo;
struct ConfProperty;
}  // namespace dialbridge

namespace dialbridge::cli {

// How conferences and members read on the command line: as JSON objects with the field
// names the README documents, and as text. Gateway times (Asia/Shanghai) are given in the
// machine's zone: ISO 8601 with its offset in JSON, "yyyy-MM-dd HH:mm" or "HH:mm:ss" in
// text; a time that does not parse is passed on as the gateway wrote it.
class CliRecords {
 public:
  // {"userId","name","telephone","chairperson","speaking" (present members),
  //  "joined", "left" (departed members)}
  static Json member(const OnlineUserInfo& member, bool present, double now);
  // {"code","type","start","end","members","record","welcome",
  //  "passwords":{"chairperson","participant","listenOnly"}}
  static Json conference(const MConfModel& conference);
  // {"locked","muted","recording","promptTone","started"}
  static Json switches(const ConfProperty& property);

  // "talk", "listen" or "nonvote" for a speaking state (1 listen, 2 talk, else non-voting).
  static std::string speaking(int status);
  // A member's "HH:mm:ss" (Shanghai, today) as an instant; the day before when that would
  // lie in the future (a member who joined before midnight in Shanghai).
  static Json memberTimeJson(const std::string& timeOfDay, double now);
  static std::string memberTimeText(const std::string& timeOfDay, double now);
  // A conference time "yyyy-MM-dd HH:mm:ss" (Shanghai).
  static Json conferenceTimeJson(const std::string& text);
  static std::string conferenceTimeText(const std::string& text);
};

}  // namespace dialbridge::cli
