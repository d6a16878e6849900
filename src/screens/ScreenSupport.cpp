/*
 * Builds a one-button notice from three language-table keys and hands the answer callback to
 * AlertView::showNotice.
 */
#include "screens/ScreenSupport.h"

#include "app/LocalizationManager.h"

namespace dialbridge {

std::shared_ptr<AlertView> showNoticeWithKey(const char* messageKey, AlertView::Answer onAnswer) {
  return AlertView::showNotice(localized("other_notice"), localized(messageKey), localized("other_confirm"),
                               std::move(onAnswer));
}

}  // namespace dialbridge
