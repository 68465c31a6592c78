/*
 * Loads the application icon at both sizes on the first request, hands the images out and destroys
 * them on release.
 */
#include "services/application_icons.h"

#include "services/texts.h"

namespace zorvik {

IconHandle ApplicationIcons::icon(std::int32_t size) {
  if (!requested_) {
    requested_ = true;
    large_ = windows_.loadIconResource(texts::ApplicationIcon, LargeIconSize);
    small_ = windows_.loadIconResource(texts::ApplicationIcon, SmallIconSize);
  }
  // Any size other than 16 gets the large image, e.g. 24 gives the 32 one.
  return size == SmallIconSize ? small_ : large_;
}

void ApplicationIcons::release() {
  if (large_ != 0) windows_.destroyIcon(large_);
  if (small_ != 0) windows_.destroyIcon(small_);
  // Zeroed, so a second release destroys nothing.
  large_ = small_ = 0;
}

}  // namespace zorvik
