/*
 * Builds a ConfProperty from a reply object: both texts default to empty, and each of the four
 * flags is read through ReplyReader::boolValue, with a missing key giving false.
 */
#include "gateway/ConfProperty.h"

#include "gateway/ReplyReader.h"

namespace dialbridge {

ConfProperty ConfProperty::fromJson(const Json& object) {
  ConfProperty p;
  if (!object.is_object()) return p;
  auto flag = [&](const char* key) {
    const Json* v = ReplyReader::member(object, key);
    return v && ReplyReader::boolValue(*v);
  };
  p.strConferenceId = ReplyReader::text(object, "conferenceId").value_or("");
  p.blCount = flag("count");
  p.strCreateTime = ReplyReader::text(object, "createTime").value_or("");
  p.blLock = flag("lock");
  p.blMute = flag("mute");
  p.blRecord = flag("record");
  return p;
}

}  // namespace dialbridge
