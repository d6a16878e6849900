/*
 * Sets pinyin output options: restoreDefault gives lowercase, numbered tones and u with colon;
 * contactsFormat gives lowercase, toneless, with v.
 */
#include "contacts/PinyinOutputFormat.h"

namespace dialbridge {

void PinyinOutputFormat::restoreDefault() {
  vCharType = kVCharWithUAndColon;
  caseType = kCaseLowercase;
  toneType = kToneWithNumber;
}

PinyinOutputFormat PinyinOutputFormat::contactsFormat() {
  PinyinOutputFormat format;
  format.toneType = kToneWithoutTone;
  format.vCharType = kVCharWithV;
  format.caseType = kCaseLowercase;
  return format;
}

}  // namespace dialbridge
