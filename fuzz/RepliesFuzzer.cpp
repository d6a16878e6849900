// Feeds arbitrary bytes to every command model's reply parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/EndConfModel.h"
#include "gateway/EnterConfModel.h"
#include "gateway/LoginModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/PhoneSetModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/QueryContactsModel.h"
#include "gateway/SendEmailModel.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/Json.h"
#include "platform/Paths.h"

using namespace dialbridge;

namespace {
constexpr std::size_t kAllModelsUpTo = 64 << 10;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::getenv("DIALBRIDGE_RESOURCES")) Paths::setResources(DIALBRIDGE_RESOURCES_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  LoginModel login;
  login.jsonToModel(text);
  // Large inputs (up to the 8 MiB reply cap) go through one model: every model shares the
  // parse, and a dozen parses of megabytes under the sanitizers would exceed the timeout.
  if (size > kAllModelsUpTo) return 0;

  // The repaired text must always be valid UTF-8 inside strings: a strict parse of it fails
  // only for structural reasons, never throws.
  (void)parseJson(repairJsonText(text));
  EnterConfModel enter;
  enter.jsonToModel(text);
  WaitSysCallModel call;
  call.jsonToModel(text);
  ConfRealTimeModel live;
  live.jsonToModel(text);
  live.action = "lock";
  live.jsonToModel(text);
  OrderConfModel order;
  order.jsonToModel(text);
  QueryConfListModel list;
  list.jsonToModel(text);
  EndConfModel end;
  end.jsonToModel(text);
  SendEmailModel mail;
  mail.jsonToModel(text);
  QueryContactsModel contacts;
  contacts.jsonToModel(text);
  PhoneSetModel phone;
  phone.jsonToModel(text);
  phone.jsonToModelForCode(text);
  return 0;
}
