#pragma once
// What this emulates of a top-level window's frame:
// [x] the outer size asked for, frame included, by asking the window manager for its frame
//     extents before the window is mapped; no frame without a window manager
// [x] the frame's title, window menu, minimize, maximize and sizing as the window style asks
//     (WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_THICKFRAME), as hints to the
//     window manager
// [ ] a frame the program draws itself, the window menu's other commands
// The window manager's side of a top-level window on X11: the frame it draws around the window
// and the actions it offers. Without a window manager the frame is empty and the window's outer
// size is its own size.
#include <gtk/gtk.h>

#include <cstdint>

namespace zorvik::gtk {

// In application pixels, as GTK counts.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// Asks the window manager which frame it will put around the realized, not yet mapped window
// (_NET_REQUEST_FRAME_EXTENTS) and waits briefly for the answer. Empty when no window manager
// answers.
FrameExtents requestFrameExtents(GdkWindow* window);

// The frame the window manager reports now (_NET_FRAME_EXTENTS), or `fallback` when it reports
// none.
FrameExtents currentFrameExtents(GdkWindow* window, const FrameExtents& fallback);

// Decorations and window-manager functions that a window style (WS_* bits) allows: a window
// without WS_THICKFRAME cannot be resized, one without WS_MAXIMIZEBOX cannot be maximized.
void applyStyleToFrame(GdkWindow* window, std::uint32_t style);

// Hands the window to the window manager's interactive move (_NET_WM_MOVERESIZE) from where the
// pointer is now, with `button` held. The pointer is read from X and given back in device
// pixels: converted to application pixels and back (as GTK's own move would) it could be off by
// up to a scale's worth, and the window would land that far from where the user dragged it.
// False when there is no window manager to ask; the caller then uses GTK's move.
bool startWindowManagerMove(GdkWindow* window, int button);

// Whether a property-notify event names _NET_FRAME_EXTENTS.
bool isFrameExtentsProperty(GdkEventProperty* event);

}  // namespace zorvik::gtk
