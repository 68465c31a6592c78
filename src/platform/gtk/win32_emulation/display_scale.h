#pragma once
// What this emulates of Windows' display scaling, for a program that declares no DPI awareness:
// [x] every coordinate and size in units of scale 1, whatever the display's scale factor (GDK's
//     whole-number GDK_SCALE), also those read from X directly
// [ ] fractional scales (125 %, 150 %), a different scale per monitor, WM_DPICHANGED
// X11 counts in device pixels; GTK, and through it the program, in application pixels: device
// pixels divided by the display's scale factor (GDK_SCALE). GDK converts what goes through it
// (window places and sizes, configure events, monitor geometry, the pointer), but a value read
// from X directly (the window manager's _NET_FRAME_EXTENTS, a root-window point named by a tray
// host) is in device pixels and is converted here, once, so that the logic sees at every scale
// the Windows-style numbers it sees at scale 1. Pure functions; a scale below 1 counts as 1.
#include "platform/gtk/win32_emulation/top_level_frame.h"
#include "platform/handles.h"

namespace zorvik::gtk {

// A device coordinate as GDK's X11 backend turns it into application pixels: divided by the
// scale, truncated toward zero.
int applicationPixels(int device, int scale);
Point applicationPoint(const Point& device, int scale);

// The window manager's frame in application pixels. Left and top are converted as GDK converts a
// position, so that the client's place GDK reports, less them, is the outer corner the window was
// moved to. Right and bottom make each pair add up to the whole number of application pixels
// nearest to the device frame (halves up): the client, a whole number of application pixels,
// then leaves an outer size within half an application pixel of the one asked for, the closest
// it can come when the device frame is not a multiple of the scale.
FrameExtents applicationFrame(const FrameExtents& device, int scale);

// The scale factor of the X screen the program runs on (1 without a display).
int displayScale();

}  // namespace zorvik::gtk
