/*
 * Each call hands the overlay to the shared Presenter, which holds the overlays on screen;
 * present() needs the overlay owned by a shared_ptr.
 */
#include "platform/ui/Overlay.h"

#include "platform/ui/Presenter.h"

namespace dialbridge {

void Overlay::present() { Presenter::shared().showOverlay(std::static_pointer_cast<Overlay>(shared_from_this())); }

void Overlay::dismiss() { Presenter::shared().dismissOverlay(this); }

bool Overlay::isPresented() const { return Presenter::shared().isShowing(this); }

}  // namespace dialbridge
