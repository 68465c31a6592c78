#pragma once
// Emulates nothing itself: [x] what the web view needs to be a child window (a handle of its own,
// focus, parent and key routing). [ ] Any other foreign widget.
// What the window adapter offers the adapters that put widgets of their own into the program's
// windows (the browser adapter's web view). Implemented by WindowAdapter; GUI thread only.
#include <gtk/gtk.h>

#include "platform/handles.h"

namespace zorvik::gtk {

class GtkWindows {
 public:
  // The container into which children of `window` are placed at client coordinates (a
  // GtkFixed), or null when `window` names no live program window.
  virtual GtkWidget* containerOf(WindowHandle window) = 0;

  // Gives a widget made by another adapter a window handle, so that focus, isWindow, parentOf
  // and key routing treat it as a child window of `parent`. The handle is dropped automatically
  // when the widget is destroyed. 0 when `parent` names no live window.
  virtual WindowHandle adoptWidget(GtkWidget* widget, WindowHandle parent) = 0;

 protected:
  ~GtkWindows() = default;
};

}  // namespace zorvik::gtk
