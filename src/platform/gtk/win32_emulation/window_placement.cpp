// WindowPort on Linux: placement, size and showing of the program's windows.
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/gtk/win32_emulation/screen_origin.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "platform/gtk/win32_emulation/window_internal.h"
#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

using window_internal::height;
using window_internal::makeLParam;
using window_internal::width;

}  // namespace

// --- Geometry ---------------------------------------------------------------------------------

void WindowAdapter::applyTopLevelGeometry(WindowRecord& record) {
  // The client size is the outer rectangle minus the frame, at least 1. For example, an 800x600
  // rect with frame left 2, right 2, top 30, bottom 2 gives 796x568.
  const int clientWidth = std::max(width(record.rect) - record.frame.left - record.frame.right, 1);
  const int clientHeight =
      std::max(height(record.rect) - record.frame.top - record.frame.bottom, 1);
  // A window that cannot be resized takes exactly its content's size.
  gtk_widget_set_size_request(record.client, clientWidth, clientHeight);
  // gtk_window_resize takes the content size, not the outer size, so the client size computed
  // above is passed.
  gtk_window_resize(GTK_WINDOW(record.widget), clientWidth, clientHeight);
  // With the default north-west gravity the window manager puts the frame's corner here.
  const Point origin = primaryScreenOrigin();
  // record.rect is kept relative to the primary screen, so its origin is added. For example,
  // origin (1920,0) and rect.left 100 move the frame's corner to x 2020.
  gtk_window_move(GTK_WINDOW(record.widget), record.rect.left + origin.x,
                  record.rect.top + origin.y);
}

// The old rect is compared before it is overwritten, so WM_MOVE is sent only when the corner
// changed and WM_SIZE only when the width or height changed.
void WindowAdapter::placeChild(WindowRecord& record, const Rect& rect) {
  const bool moved = rect.left != record.rect.left || rect.top != record.rect.top;
  const bool sized = width(rect) != width(record.rect) || height(rect) != height(record.rect);
  record.rect = rect;
  GtkWidget* container = gtk_widget_get_parent(record.widget);
  // The widget is moved only when its container is a GtkFixed; otherwise just the stored place and
  // size change.
  if (container != nullptr && GTK_IS_FIXED(container)) {
    gtk_fixed_move(GTK_FIXED(container), record.widget, rect.left, rect.top);
  }
  // A rect with right below left or bottom below top requests size 0.
  gtk_widget_set_size_request(record.widget, std::max(width(rect), 0), std::max(height(rect), 0));
  const WindowHandle handle = record.handle;
  // Windows reports a child's new place and size before SetWindowPos returns.
  if (moved) sendMessage(Message{handle, win::WmMove, 0, makeLParam(rect.left, rect.top)});
  // The WM_MOVE handler may have destroyed the window, so it is looked up again by handle instead
  // of using `record`.
  if (sized && find(handle) != nullptr) {
    sendMessage(
        Message{handle, win::WmSize, win::SizeRestored, makeLParam(width(rect), height(rect))});
  }
}

// A top level's client corner is its outer corner plus the frame's left and top; a child adds its
// place to its parent's client corner, recursively. For example, a top at (100,50) with frame left
// 2, top 30 gives (102,80), and a child at (10,20) in it gives (112,100). A missing parent counts
// as (0,0).
Point WindowAdapter::clientOrigin(WindowRecord& record) {
  if (record.kind == WindowRecord::Kind::TopLevel) {
    return Point{record.rect.left + record.frame.left, record.rect.top + record.frame.top};
  }
  WindowRecord* parent = find(record.parent);
  const Point origin = parent == nullptr ? Point{} : clientOrigin(*parent);
  return Point{origin.x + record.rect.left, origin.y + record.rect.top};
}

// A top level answers its stored outer rect. Other windows have their parent-relative place turned
// into the same coordinates through clientOrigin.
Rect WindowAdapter::windowRect(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) return Rect{};
  if (record->kind == WindowRecord::Kind::TopLevel) return record->rect;
  const Point origin = clientOrigin(*record);
  return Rect{origin.x, origin.y, origin.x + width(record->rect), origin.y + height(record->rect)};
}

// The client rect always starts at 0,0. For a top level the frame is subtracted and clamped at 0,
// not at 1 as in applyTopLevelGeometry.
Rect WindowAdapter::clientRect(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) return Rect{};
  if (record->kind != WindowRecord::Kind::TopLevel) {
    return Rect{0, 0, width(record->rect), height(record->rect)};
  }
  return Rect{0, 0, std::max(width(record->rect) - record->frame.left - record->frame.right, 0),
              std::max(height(record->rect) - record->frame.top - record->frame.bottom, 0)};
}

// The repaint flag is ignored. Flags 0 make setWindowPos apply both the place and the size.
void WindowAdapter::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, bool /*repaint*/) {
  setWindowPos(window, Rect{x, y, x + w, y + h}, 0);
}

// SWP_NOMOVE keeps the current corner and SWP_NOSIZE the current size; no other flag is looked at.
// For example, NOSIZE with rect at (5,5) on a 100x50 window gives (5,5,105,55). A top level hears
// WM_MOVE/WM_SIZE later, from onConfigure through reportClientGeometry; a child hears them at once
// from placeChild.
void WindowAdapter::setWindowPos(WindowHandle window, const Rect& rect, std::uint32_t flags) {
  WindowRecord* record = find(window);
  if (record == nullptr) return;
  Rect target = record->rect;
  if ((flags & win::SwpNoMove) == 0) {
    target.left = rect.left;
    target.top = rect.top;
  }
  const std::int32_t w = (flags & win::SwpNoSize) == 0 ? width(rect) : width(record->rect);
  const std::int32_t h = (flags & win::SwpNoSize) == 0 ? height(rect) : height(record->rect);
  target.right = target.left + w;
  target.bottom = target.top + h;
  if (record->kind == WindowRecord::Kind::TopLevel) {
    record->rect = target;
    applyTopLevelGeometry(*record);
  } else {
    placeChild(*record, target);
  }
}

std::int32_t WindowAdapter::systemMetrics(std::int32_t index) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return 0;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Without a primary monitor, the first monitor is used.
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return 0;
  GdkRectangle geometry;
  // The whole primary screen, panels included, as SM_CXSCREEN/SM_CYSCREEN.
  gdk_monitor_get_geometry(monitor, &geometry);
  if (index == win::SmCxScreen) return geometry.width;
  if (index == win::SmCyScreen) return geometry.height;
  // Only SM_CXSCREEN and SM_CYSCREEN are answered; every other index gives 0.
  return 0;
}

// The client rectangle, in the coordinates clientOrigin gives, is compared with the last one
// reported, and the new one is stored before any message goes out. WM_SIZE carries SIZE_MINIMIZED
// while the window is iconic, and it needs the window still alive after WM_MOVE.
void WindowAdapter::reportClientGeometry(WindowRecord& record) {
  const Point origin = clientOrigin(record);
  const Rect client = clientRect(record.handle);
  const Rect now{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  const Rect before = record.lastClient;
  record.lastClient = now;
  const WindowHandle handle = record.handle;
  if (now.left != before.left || now.top != before.top) {
    sendMessage(Message{handle, win::WmMove, 0, makeLParam(now.left, now.top)});
  }
  if (width(now) != width(before) || height(now) != height(before)) {
    if (WindowRecord* alive = find(handle)) {
      sendMessage(Message{handle, win::WmSize,
                          alive->iconic ? win::SizeMinimized : win::SizeRestored,
                          makeLParam(width(now), height(now))});
    }
  }
}

// --- Showing ----------------------------------------------------------------------------------

bool WindowAdapter::showWindow(WindowHandle window, std::int32_t command) {
  WindowRecord* record = find(window);
  if (record == nullptr) return false;
  if (record->kind == WindowRecord::Kind::TopLevel) return showTopLevel(*record, command);
  // For a child, any command but SW_HIDE shows it. The answer is the child's own visible flag,
  // whatever its parent's.
  const bool wasVisible = gtk_widget_get_visible(record->widget);
  if (command == win::SwHide) {
    gtk_widget_hide(record->widget);
  } else {
    gtk_widget_show(record->widget);
  }
  return wasVisible;
}

bool WindowAdapter::showTopLevel(WindowRecord& record, std::int32_t command) {
  GtkWindow* window = GTK_WINDOW(record.widget);
  const bool wasVisible = gtk_widget_get_visible(record.widget);
  if (command == win::SwHide) {
    if (wasVisible) gtk_widget_hide(record.widget);
    return wasVisible;
  }
  // SW_RESTORE and SW_SHOWNORMAL also leave minimized or maximized states. SW_SHOWNA alone shows
  // without activating.
  const bool restore = command == win::SwRestore || command == win::SwShowNormal;
  const bool activate = command != win::SwShowNa;
  // A hidden window is placed again before it is mapped, and iconified before mapping so that it
  // appears minimized. focus-on-map decides activation for this one mapping, then returns to TRUE
  // for later shows.
  if (!wasVisible) {
    // Shown again where it was hidden, and minimized if it was minimized then.
    applyTopLevelGeometry(record);
    if (record.iconic && !restore) {
      gtk_window_iconify(window);
    }
    gtk_window_set_focus_on_map(window, activate);
    gtk_widget_show(record.widget);
    gtk_window_set_focus_on_map(window, TRUE);
  }
  if (restore) {
    gtk_window_deiconify(window);
    gtk_window_unmaximize(window);
  }
  // Activating a minimized window would restore it; SW_SHOW leaves it minimized.
  if (activate && wasVisible && (restore || !record.iconic)) {
    GdkWindow* gdkWindow = gtk_widget_get_window(record.widget);
    const guint32 time =
        GDK_IS_X11_WINDOW(gdkWindow) ? gdk_x11_get_server_time(gdkWindow) : GDK_CURRENT_TIME;
    gtk_window_present_with_time(window, time);
  }
  return wasVisible;
}

bool WindowAdapter::isWindowVisible(WindowHandle window) {
  // Any hidden window up the parent chain makes the answer false.
  for (WindowRecord* record = find(window); record != nullptr; record = find(record->parent)) {
    if (!gtk_widget_get_visible(record->widget)) return false;
  }
  // An unknown handle skips the loop, so this makes it false.
  return find(window) != nullptr;
}

// Only top levels track the window manager's state, so a child or adopted window is never iconic
// or zoomed.
bool WindowAdapter::isIconic(WindowHandle window) {
  WindowRecord* record = find(window);
  return record != nullptr && record->kind == WindowRecord::Kind::TopLevel && record->iconic;
}

bool WindowAdapter::isZoomed(WindowHandle window) {
  WindowRecord* record = find(window);
  return record != nullptr && record->kind == WindowRecord::Kind::TopLevel && record->zoomed;
}

void WindowAdapter::beginMoveDrag(WindowRecord& top) {
  GdkDisplay* display = gtk_widget_get_display(top.widget);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(top.widget));
  gint x = 0;
  gint y = 0;
  GdkModifierType buttons = static_cast<GdkModifierType>(0);
  // The pointer's position and button state are read in root coordinates.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gdk_device_get_state(pointer, root, nullptr, &buttons);
  // Like the caption's move loop, which ends at once when the button is already up.
  if ((buttons & GDK_BUTTON1_MASK) == 0 || !gtk_widget_get_visible(top.widget)) return;
  // If startWindowManagerMove reports the move as started, nothing more is done; otherwise GTK
  // starts the drag from the pointer position, using the time of the last left press that
  // onButtonPress recorded.
  if (startWindowManagerMove(gtk_widget_get_window(top.widget), 1)) return;
  gtk_window_begin_move_drag(GTK_WINDOW(top.widget), 1, x, y, top.lastPressTime);
}

}  // namespace zorvik::gtk
