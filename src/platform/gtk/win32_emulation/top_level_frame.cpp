/*
 * Talks to an X11 window manager through EWMH properties and client messages. Requests go to the
 * root window; answers come back as _NET_FRAME_EXTENTS on the window itself and are converted from
 * device to application pixels. requestFrameExtents sends its request before the window is mapped
 * and polls for the answer, while currentFrameExtents reads the property once. applyStyleToFrame
 * turns WS_* bits into GDK decoration and function hints, and startWindowManagerMove hands a drag
 * to the window manager. Windows on other GDK backends get empty frames or false.
 */
#include "platform/gtk/win32_emulation/top_level_frame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <array>

#include "platform/gtk/win32_emulation/display_scale.h"
#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

// The frame in application pixels: X gives it in device pixels.
bool readFrameExtents(GdkWindow* window, FrameExtents& extents) {
  // Other GDK backends have no X property to read, so the caller's extents are left as they were.
  if (!GDK_IS_X11_WINDOW(window)) return false;
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The error trap keeps a read on a window already gone on the X side from raising an X error;
  // the read then just reports nothing found.
  gdk_x11_display_error_trap_push(display);
  // Reads four CARDINALs from offset 0 (left, right, top, bottom, in the EWMH order that
  // FrameExtents' braces follow) and leaves the property in place.
  const int status =
      XGetWindowProperty(xdisplay, GDK_WINDOW_XID(window),
                         gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &remaining, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  const bool found = status == Success && type == XA_CARDINAL && format == 32 && count == 4;
  if (found) {
    // Xlib returns format-32 property data as an array of long, whatever long's width, so it is
    // read as long and not as 32-bit integers.
    const auto* values = reinterpret_cast<const long*>(data);
    const FrameExtents device{static_cast<int>(values[0]), static_cast<int>(values[1]),
                              static_cast<int>(values[2]), static_cast<int>(values[3])};
    extents = applicationFrame(device, gdk_window_get_scale_factor(window));
  }
  // XGetWindowProperty can hand back data even when the type, format or count does not match, so
  // it is freed on every path that got some.
  if (data != nullptr) XFree(data);
  return found;
}

// Asks the window manager something about `window`: a client message of type `messageType`
// with its five values (unused ones 0), sent to the root window, where the window manager
// listens for them.
void sendWindowManagerRequest(GdkWindow* window, const char* messageType,
                              const std::array<long, 5>& values) {
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  // Zero-initialised, so every field of the client message not set below is 0.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(window);
  request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, messageType);
  request.xclient.format = 32;
  for (std::size_t i = 0; i < values.size(); ++i) request.xclient.data.l[i] = values[i];
  // Sending to the root window with the substructure masks is how EWMH clients reach the window
  // manager; the event's window field names the window the request is about.
  XSendEvent(xdisplay, GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window))),
             False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  // Flushed so that the request leaves at once; requestFrameExtents starts polling right after
  // this.
  XFlush(xdisplay);
}

}  // namespace

FrameExtents requestFrameExtents(GdkWindow* window) {
  FrameExtents extents;
  if (!GDK_IS_X11_WINDOW(window)) return extents;
  GdkScreen* screen = gdk_window_get_screen(window);
  // With no window manager (or one that cannot estimate its frame) there is nobody to answer.
  if (!gdk_x11_screen_supports_net_wm_hint(
          screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return extents;
  }
  // This request carries no data: all five values stay 0.
  sendWindowManagerRequest(window, "_NET_REQUEST_FRAME_EXTENTS", {});
  // The answer is a property on our window; poll it rather than take events from GDK's queue.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (readFrameExtents(window, extents)) break;
    g_usleep(5000);
  }
  return extents;
}

FrameExtents currentFrameExtents(GdkWindow* window, const FrameExtents& fallback) {
  FrameExtents extents;
  return readFrameExtents(window, extents) ? extents : fallback;
}

void applyStyleToFrame(GdkWindow* window, std::uint32_t style) {
  // Moving and closing are always offered, and every window gets a border; the style bits below
  // only add to these.
  int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  int decorations = GDK_DECOR_BORDER;
  // Every bit of WsCaption must be set for a title, not just any one of them.
  if ((style & win::WsCaption) == win::WsCaption) decorations |= GDK_DECOR_TITLE;
  if ((style & win::WsSysMenu) != 0) decorations |= GDK_DECOR_MENU;
  if ((style & win::WsMinimizeBox) != 0) {
    functions |= GDK_FUNC_MINIMIZE;
    decorations |= GDK_DECOR_MINIMIZE;
  }
  if ((style & win::WsMaximizeBox) != 0) {
    functions |= GDK_FUNC_MAXIMIZE;
    decorations |= GDK_DECOR_MAXIMIZE;
  }
  if ((style & win::WsThickFrame) != 0) {
    functions |= GDK_FUNC_RESIZE;
    decorations |= GDK_DECOR_RESIZEH;
  }
  gdk_window_set_functions(window, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
}

bool startWindowManagerMove(GdkWindow* window, int button) {
  if (!GDK_IS_X11_WINDOW(window)) return false;
  GdkScreen* screen = gdk_window_get_screen(window);
  if (!gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string("_NET_WM_MOVERESIZE"))) {
    return false;
  }
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const ::Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(screen));
  ::Window rootReturn = None;
  ::Window child = None;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int mask = 0;
  // The position comes straight from X in root-window device pixels. XQueryPointer fails when the
  // pointer is on another screen than this root, and no move is started then.
  if (!XQueryPointer(xdisplay, root, &rootReturn, &child, &rootX, &rootY, &windowX, &windowY,
                     &mask)) {
    return false;
  }
  // The window manager grabs the pointer itself; ours (from the press) must go first.
  gdk_seat_ungrab(gdk_display_get_default_seat(display));
  constexpr long MoveAction = 8;       // _NET_WM_MOVERESIZE_MOVE
  constexpr long FromApplication = 1;  // source indication: a normal application
  // The five values follow _NET_WM_MOVERESIZE: x_root, y_root, direction, button, source
  // indication.
  sendWindowManagerRequest(window, "_NET_WM_MOVERESIZE",
                           {rootX, rootY, MoveAction, button, FromApplication});
  return true;
}

bool isFrameExtentsProperty(GdkEventProperty* event) {
  return event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
}

}  // namespace zorvik::gtk
