#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace dialbridge {

// The base of every gateway command model: identity and signing fields, the reply fields
// every command reads, and the helpers the models share.
//
// Use: set the request fields, send modelToJson() with HttpService, and pass the reply's
// responseString to jsonToModel(); the exchange succeeded exactly when rpresult is "000".
// Unset text fields are written as the text (null).
class CommonRequest {
 public:
  using Text = std::optional<std::string>;

  static constexpr char kSender[] = "TORVAN_MOBILEAPP";
  static constexpr char kResultSuccess[] = "000";
  static constexpr char kResultNotInProgress[] = "007";
  static constexpr char kResultFailure[] = "999";

  virtual ~CommonRequest() = default;
  CommonRequest(const CommonRequest&) = default;
  CommonRequest& operator=(const CommonRequest&) = default;

  Text sender;        // always "TORVAN_MOBILEAPP"
  Text timestamp;     // "yyyyMMddHHmmss" in Asia/Shanghai, set by every modelToJson
  Text command;       // "Command_TORVAN_..."
  Text serialId;      // a UUID made once per model
  Text extData;       // OrderConfModel only: an object text sent unquoted
  Text verifyData;    // the request signature
  Text rpresult;      // reply "result"
  Text rpdesc;        // reply "desc"
  Text rpserialId;    // reply "serialId"
  Text respSerialId;  // reply "respSerialId"
  Json extRespData;   // reply "extRespData" as parsed (null when absent)

  // Signs sender, command, timestamp and serialId into verifyData.
  void setVerifyData();
  // Stamps, signs and returns the request text.
  virtual std::string modelToJson() = 0;
  // Parses a reply text into the reply fields.
  virtual void jsonToModel(std::string_view text) = 0;

  // Whether the last parsed reply said "000".
  bool succeeded() const { return rpresult == kResultSuccess; }

  // The signature of one request: Base64 of HMAC-SHA1 under the signing key over
  // sender + pass phrase + command + timestamp + serialId (unset parts as "(null)").
  static std::string signature(const Text& sender, const Text& command, const Text& timestamp, const Text& serialId);
  // HMAC-SHA1 under the signing key, Base64 (28 characters).
  static std::string signText(std::string_view text);
  // secondsSince1970 as "yyyyMMddHHmmss" in Asia/Shanghai, whatever the machine's zone.
  static std::string formatTimestamp(double secondsSince1970);
  // The value as it goes into a concatenation: the text, or "(null)" when unset.
  static std::string_view orNull(const Text& value);

 protected:
  // init: sender, the command (may be none) and a new serialId.
  explicit CommonRequest(const char* initialCommand);

  // Steps (1) and (2) of every modelToJson: timestamp := now (main loop clock), then sign.
  void stampAndSign();
  // Logs "sent json ==" with the text and returns it.
  static std::string sent(std::string text);

  // Which common reply keys a model reads.
  enum ReplyKey : unsigned {
    kResult = 1,
    kDesc = 2,
    kSerialId = 4,
    kRespSerialId = 8,
    kExtRespData = 16,
    kAllReplyKeys = 31,
  };
  // Reads the given common keys from a parsed reply (an absent key clears the field);
  // "extRespData" is moved out of the reply, never copied.
  void readCommon(Json& reply, unsigned keys);
  void readCommon(Json&& reply, unsigned keys) { readCommon(reply, keys); }
  // The device identifier from the setting "UUIDKEY".
  static Text deviceId();
};

}  // namespace dialbridge
