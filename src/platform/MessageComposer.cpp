/*
 * Keeps the process-wide composer in one unowned file-level pointer, which stays nullptr until
 * setShared installs one.
 */
#include "platform/MessageComposer.h"

namespace dialbridge {

namespace {
MessageComposer* installed = nullptr;
}  // namespace

MessageComposer* MessageComposer::shared() { return installed; }

void MessageComposer::setShared(MessageComposer* composer) { installed = composer; }

}  // namespace dialbridge
