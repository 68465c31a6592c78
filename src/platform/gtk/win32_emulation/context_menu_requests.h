#pragma once
// What this emulates: [x] the point of a tray right click, which Windows gives through the pointer
// and a tray host gives through StatusNotifierItem.ContextMenu. [ ] Nothing else.
// Where the user asked for a context menu, when the pointer device is not the one to say: a tray
// host that shows the item (StatusNotifierItem.ContextMenu) names the point itself, and the
// host's pointer is not ours to read. The menu adapter asks this before reading the pointer.
#include <optional>

#include "platform/handles.h"

namespace zorvik::gtk {

class ContextMenuRequests {
 public:
  // The root-window point of the latest request not yet answered, in X's device pixels as the
  // host names it, handed out once; nothing when no request is pending.
  virtual std::optional<Point> takeRequestedPoint() = 0;

 protected:
  ~ContextMenuRequests() = default;
};

}  // namespace zorvik::gtk
