#pragma once

#include "platform/ui/UiObject.h"

namespace dialbridge {

// A view shown above every screen (wait view, two-button dialog, date chooser). It
// publishes outlets and actions like a screen; the Presenter keeps the ones on screen.
// Own it with std::shared_ptr.
class Overlay : public UiObject {
 public:
  // Puts it on screen above everything else (again on top when already shown).
  void present();
  // Takes it off the screen; nothing happens when it is not shown.
  void dismiss();
  bool isPresented() const;
};

}  // namespace dialbridge
