/*
 * Builds the shared parts of each gateway request model. A per-thread ICU formatter turns the main
 * loop's clock into a Shanghai "yyyyMMddHHmmss" timestamp. The signature is Base64 of HMAC-SHA1
 * over sender, the pass phrase, command, timestamp and serialId, with unset parts written as
 * "(null)". stampAndSign must run before the fields are written out, because it sets timestamp and
 * only then signs it into verifyData. On the reply side, readCommon copies the chosen common keys
 * out of a parsed reply.
 */
#include "gateway/CommonRequest.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

#include "app/SettingsKeys.h"
#include "gateway/ReplyReader.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/SettingsStore.h"
#include "platform/Uuid.h"
#include "unity/Base64.h"
#include "unity/HmacSHA1Service.h"

namespace dialbridge {

namespace {

// Joined between sender and command in each signed text, so changing it changes every verifyData.
constexpr char kPassPhrase[] = "appkeyphrase";
constexpr char kSigningKey[] = "qarvel_signer";
constexpr char kNull[] = "(null)";

// One formatter per thread (ICU formatters are not safe to share), remembering the last
// second it wrote.
struct TimestampFormatter {
  std::unique_ptr<icu::SimpleDateFormat> format;
  double lastSecond = -1;
  std::string lastText;

  // On an ICU failure the calendar is freed and the formatter dropped, so text then returns empty
  // strings. On success the formatter adopts the calendar, which carries the Shanghai zone.
  TimestampFormatter() {
    UErrorCode status = U_ZERO_ERROR;
    auto* zone = icu::TimeZone::createTimeZone("Asia/Shanghai");
    auto* calendar = new icu::GregorianCalendar(zone, icu::Locale::getRoot(), status);
    format =
        std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyyMMddHHmmss"), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
      delete calendar;
      format.reset();
      return;
    }
    format->adoptCalendar(calendar);
  }

  // Only whole seconds are formatted, and the last text is reused when the floored second repeats.
  // For example, 1700000000.2 and 1700000000.9 both floor to 1700000000, so the second call
  // formats nothing.
  std::string text(double seconds) {
    double second = std::floor(seconds);
    if (second == lastSecond) return lastText;
    if (!format) return {};
    icu::UnicodeString out;
    // ICU takes a UDate in milliseconds, hence the factor of 1000.
    format->format(second * 1000.0, out);
    lastText.clear();
    out.toUTF8String(lastText);
    lastSecond = second;
    return lastText;
  }
};

}  // namespace

CommonRequest::CommonRequest(const char* initialCommand) : sender(kSender), serialId(makeUuid()) {
  // A null command leaves command unset, so it is signed as "(null)".
  if (initialCommand) command = initialCommand;
}

std::string_view CommonRequest::orNull(const Text& value) { return value ? std::string_view(*value) : kNull; }

std::string CommonRequest::signText(std::string_view text) {
  return Base64::stringByEncodingData(HmacSHA1Service::hmacSHA1Ecode(kSigningKey, text));
}

std::string CommonRequest::signature(const Text& sender, const Text& command, const Text& timestamp,
                                     const Text& serialId) {
  std::string s;
  s.reserve(128);
  // The order of the parts is part of the signature: swapping any two gives a different
  // verifyData.
  s.append(orNull(sender)).append(kPassPhrase).append(orNull(command)).append(orNull(timestamp));
  s.append(orNull(serialId));
  return signText(s);
}

std::string CommonRequest::formatTimestamp(double secondsSince1970) {
  // thread_local gives each thread its own formatter and last-second cache, built on that thread's
  // first call.
  thread_local TimestampFormatter formatter;
  return formatter.text(secondsSince1970);
}

void CommonRequest::setVerifyData() { verifyData = signature(sender, command, timestamp, serialId); }

void CommonRequest::stampAndSign() {
  // The timestamp must be set first because the signature covers it; signing first would cover the
  // previous or unset timestamp.
  timestamp = formatTimestamp(MainLoop::main().now());
  setVerifyData();
}

std::string CommonRequest::sent(std::string text) {
  if (Log::verbose()) Log::debug("sent json ==" + text);
  return text;
}

void CommonRequest::readCommon(Json& reply, unsigned keys) {
  if (keys & kResult) rpresult = ReplyReader::text(reply, "result");
  if (keys & kDesc) rpdesc = ReplyReader::text(reply, "desc");
  if (keys & kSerialId) rpserialId = ReplyReader::text(reply, "serialId");
  if (keys & kRespSerialId) respSerialId = ReplyReader::text(reply, "respSerialId");
  if (keys & kExtRespData) {
    // Only an object can be searched. For any other reply, the end iterator stands for an absent
    // key and the field becomes a null Json.
    auto ext = reply.is_object() ? reply.find("extRespData") : reply.end();
    extRespData = ext != reply.end() ? std::move(*ext) : Json();
  }
}

// The setting is read on every call; nothing is cached here.
CommonRequest::Text CommonRequest::deviceId() { return SettingsStore::standard().get(settings::kUUIDKey); }

}  // namespace dialbridge
