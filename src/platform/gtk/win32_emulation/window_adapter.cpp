/*
 * Keeps a map from handles to window records, each tying a Win32-style window (class, style,
 * rectangle, procedure, icons, menu) to its GTK widgets. A top-level window is a GtkWindow around
 * a windowed GtkFixed client area, a child is a windowed GtkFixed placed in its parent's client
 * area, and an adopted widget is registered under a parent without being created here. Widgets
 * carry their handle as object data under HandleKey, and signal handlers get a pointer to the
 * record's SignalTarget, so both links are cut before a record is erased. Messages go to a
 * window's procedure first and fall to defWindowProc when it returns no value; posted messages go
 * through the shared MessageQueue.
 */
#include "platform/gtk/win32_emulation/window_adapter.h"

#include <algorithm>

#include "platform/gtk/system/cp936_converter.h"
#include "platform/gtk/win32_emulation/window_internal.h"
#include "platform/win_values.h"
#include "platform/window_procedure.h"

namespace zorvik::gtk {
namespace {

using window_internal::handleData;
using window_internal::HandleKey;

// Alt+F4: the key that closes the top-level window when nobody takes it.
bool isAltF4(const Message& message) {
  // All three must hold: WM_SYSKEYDOWN, virtual key F4, and the Alt context bit in lParam.
  return message.message == win::WmSysKeyDown && message.wParam == win::VkF4 &&
         (message.lParam & win::KeyContextAlt) != 0;
}

}  // namespace

WindowAdapter::WindowAdapter(MessageQueue& queue, IconTable& icons)
    : queue_(queue), icons_(icons) {}

WindowAdapter::~WindowAdapter() {
  // Windows still alive at the end (after a fatal error) go with the process; only drop the
  // links from their widgets back to this adapter.
  for (auto& [handle, record] : windows_) {
    // Widgets may outlive the adapter, so their data must no longer name a handle into it.
    if (record->widget != nullptr) g_object_set_data(G_OBJECT(record->widget), HandleKey, nullptr);
    // The handlers hold pointers to SignalTargets that go with these records.
    disconnectSignals(*record);
  }
}

// --- Classes and creation ---------------------------------------------------------------------

bool WindowAdapter::classExists(const std::string& name) { return classes_.contains(name); }

bool WindowAdapter::registerClass(const WindowClassInfo& windowClass) {
  // Empty names and names already registered are refused; a class cannot be registered again with
  // new values.
  if (windowClass.name.empty() || classes_.contains(windowClass.name)) return false;
  classes_[windowClass.name] = windowClass;
  return true;
}

WindowHandle WindowAdapter::addRecord(std::unique_ptr<WindowRecord> record) {
  // Each record takes the next counter value, so a later window does not get the handle of a
  // destroyed one.
  const WindowHandle handle = ++lastHandle_;
  record->handle = handle;
  // SignalTarget lives inside the heap-allocated record, whose address stays fixed while the map
  // changes, so handlers may keep a pointer to it.
  record->signals = WindowRecord::SignalTarget{this, handle};
  g_object_set_data(G_OBJECT(record->widget), HandleKey, handleData(handle));
  windows_[handle] = std::move(record);
  return handle;
}

void WindowAdapter::disconnectSignals(WindowRecord& record) {
  if (record.widget != nullptr) {
    // Handlers were connected with the SignalTarget as user data, so disconnecting by that data
    // removes only this record's handlers.
    g_signal_handlers_disconnect_by_data(record.widget, &record.signals);
  }
  // A child's client is its widget, which has been handled already.
  if (record.client != nullptr && record.client != record.widget) {
    g_signal_handlers_disconnect_by_data(record.client, &record.signals);
  }
}

WindowHandle WindowAdapter::createWindow(const WindowCreation& request,
                                         WindowProcedure* procedure) {
  const auto windowClass = classes_.find(request.className);
  // An unknown class fails with handle 0, as CreateWindow returns NULL.
  if (windowClass == classes_.end()) return 0;
  const bool child = (request.style & win::WsChild) != 0;
  // A child needs a living parent record to be placed in.
  if (child && find(request.parent) == nullptr) return 0;
  const WindowHandle handle = child ? createChild(request, windowClass->second)
                                    : createTopLevel(request, windowClass->second);
  if (handle == 0) return 0;
  // The procedure is attached only once the widgets and record exist.
  find(handle)->procedure = procedure;
  if ((request.style & win::WsVisible) != 0) showWindow(handle, win::SwShow);
  return handle;
}

WindowHandle WindowAdapter::createTopLevel(const WindowCreation& request,
                                           const WindowClassInfo& windowClass) {
  auto record = std::make_unique<WindowRecord>();
  record->kind = WindowRecord::Kind::TopLevel;
  record->style = request.style;
  record->classBackground = windowClass.backgroundStock;
  // rect holds left, top, right, bottom: x 100, y 50, width 640, height 480 give {100, 50, 740,
  // 530}.
  record->rect = Rect{request.x, request.y, request.x + request.width, request.y + request.height};
  record->menu = request.menuOrId;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Titles arrive in code page 936; GTK takes UTF-8.
  gtk_window_set_title(GTK_WINDOW(window), utf8FromCp936(request.title).c_str());
  // Without a sizing border the user cannot resize the window (min = max size hints).
  gtk_window_set_resizable(GTK_WINDOW(window), (request.style & win::WsThickFrame) != 0);
  GtkWidget* client = gtk_fixed_new();
  // A GdkWindow of its own lets the client area take button presses and draw for itself.
  gtk_widget_set_has_window(client, TRUE);
  gtk_widget_add_events(client, GDK_BUTTON_PRESS_MASK);
  gtk_container_add(GTK_CONTAINER(window), client);
  gtk_widget_show(client);
  // Property changes bring _NET_FRAME_EXTENTS updates to onProperty; structure events bring
  // configure notifications.
  gtk_widget_add_events(window, GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK);
  record->widget = window;
  record->client = client;

  // The frame must be known before the first map so that the outer size comes out right.
  gtk_widget_realize(window);
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  // Style hints are set before the frame request, so the window manager can estimate the frame for
  // the decorations this window will have.
  applyStyleToFrame(gdkWindow, request.style);
  record->frame = requestFrameExtents(gdkWindow);

  // The pointer is taken before the record moves into the map; the record itself stays where it
  // is.
  WindowRecord* raw = record.get();
  const WindowHandle handle = addRecord(std::move(record));
  // The client carries the handle too, so a lookup from a widget inside the client area stops
  // there.
  g_object_set_data(G_OBJECT(client), HandleKey, handleData(handle));
  applyTopLevelGeometry(*raw);

  gpointer target = &raw->signals;
  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), target);
  g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), target);
  g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), target);
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), target);
  // Connected after GTK's own handlers, so the focus change has already happened when these run.
  g_signal_connect_after(window, "focus-in-event", G_CALLBACK(onFocusIn), target);
  g_signal_connect_after(window, "focus-out-event", G_CALLBACK(onFocusOut), target);
  g_signal_connect(window, "property-notify-event", G_CALLBACK(onProperty), target);
  g_signal_connect(client, "draw", G_CALLBACK(onDraw), target);
  g_signal_connect(client, "button-press-event", G_CALLBACK(onButtonPress), target);
  return handle;
}

WindowHandle WindowAdapter::createChild(const WindowCreation& request,
                                        const WindowClassInfo& windowClass) {
  WindowRecord* parent = find(request.parent);
  // A parent with no client container cannot hold children; creation then fails with 0.
  if (parent->client == nullptr) return 0;
  auto record = std::make_unique<WindowRecord>();
  record->kind = WindowRecord::Kind::Child;
  record->parent = request.parent;
  record->style = request.style;
  record->classBackground = windowClass.backgroundStock;
  record->rect = Rect{request.x, request.y, request.x + request.width, request.y + request.height};
  record->menu = 0;

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_has_window(fixed, TRUE);
  // Focus can be given to it (SetFocus), to be passed on to what it hosts.
  gtk_widget_set_can_focus(fixed, TRUE);
  gtk_widget_add_events(fixed, GDK_BUTTON_PRESS_MASK);
  // Negative sizes are clamped to 0, since GTK takes -1 as leaving the size unset.
  gtk_widget_set_size_request(fixed, std::max(request.width, 0), std::max(request.height, 0));
  // Placed at x, y inside the parent's client GtkFixed, so the coordinates are relative to the
  // client area, as on Windows.
  gtk_fixed_put(GTK_FIXED(parent->client), fixed, request.x, request.y);
  record->widget = fixed;
  record->client = fixed;
  gpointer target = &record->signals;
  const WindowHandle handle = addRecord(std::move(record));
  g_signal_connect(fixed, "draw", G_CALLBACK(onDraw), target);
  g_signal_connect(fixed, "button-press-event", G_CALLBACK(onButtonPress), target);
  return handle;
}

// The position is read from a GtkFixed parent when that is what holds the widget, else (0, 0); the
// size comes from its size request. A request of -1 by 30 at (10, 20) gives the rect {10, 20, 10,
// 50}.
WindowHandle WindowAdapter::adoptWidget(GtkWidget* widget, WindowHandle parent) {
  WindowRecord* parentRecord = find(parent);
  if (widget == nullptr || parentRecord == nullptr) return 0;
  auto record = std::make_unique<WindowRecord>();
  record->kind = WindowRecord::Kind::Adopted;
  record->parent = parent;
  record->widget = widget;
  record->style = win::WsChild | win::WsVisible;
  GtkWidget* container = gtk_widget_get_parent(widget);
  gint x = 0;
  gint y = 0;
  if (container != nullptr && GTK_IS_FIXED(container)) {
    gtk_container_child_get(GTK_CONTAINER(container), widget, "x", &x, "y", &y, nullptr);
  }
  gint w = 0;
  gint h = 0;
  gtk_widget_get_size_request(widget, &w, &h);
  record->rect = Rect{x, y, x + std::max(w, 0), y + std::max(h, 0)};
  gpointer target = &record->signals;
  const WindowHandle handle = addRecord(std::move(record));
  // No draw or press handlers are connected: the widget handles its own events, and only its
  // destruction is watched.
  g_signal_connect(widget, "destroy", G_CALLBACK(onAdoptedDestroy), target);
  return handle;
}

// --- Destruction ------------------------------------------------------------------------------

std::vector<WindowHandle> WindowAdapter::childrenOf(WindowHandle window) {
  // Only direct children. They are collected first so the caller may erase records while walking
  // the list.
  std::vector<WindowHandle> children;
  for (auto& [handle, record] : windows_) {
    if (record->parent == window) children.push_back(handle);
  }
  return children;
}

bool WindowAdapter::destroyWindow(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) return false;
  // A call made from inside a WM_DESTROY or WM_NCDESTROY handler returns at once and does not
  // recurse.
  if (record->destroying) return true;
  // The widget outlives the records; a weak pointer tells whether someone destroyed it already.
  GtkWidget* widget = record->widget;
  // If a procedure destroys the widget during destroyTree, the weak pointer becomes null and the
  // widget is not destroyed twice.
  g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  destroyTree(window);
  if (widget != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
    // Only the top widget is destroyed here; GTK destroys the widgets of children along with their
    // container.
    gtk_widget_destroy(widget);
  }
  return true;
}

void WindowAdapter::destroyTree(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) return;
  // Marked before any callback, so destroyWindow or forget reached from a handler does nothing
  // more.
  record->destroying = true;
  // WM_DESTROY first to the window, then to its children; WM_NCDESTROY last, children first.
  if (record->procedure != nullptr) {
    record->procedure->handleMessage(Message{window, win::WmDestroy, 0, 0});
  }
  for (WindowHandle child : childrenOf(window)) destroyTree(child);
  // Fetched again after the callbacks, in case they removed this record.
  record = find(window);
  if (record == nullptr) return;
  if (record->procedure != nullptr) {
    record->procedure->handleMessage(Message{window, win::WmNcDestroy, 0, 0});
  }
  record = find(window);
  if (record == nullptr) return;
  if (record->widget != nullptr) {
    // Cleared so that looking a widget up no longer yields a handle that is about to have no
    // record.
    g_object_set_data(G_OBJECT(record->widget), HandleKey, nullptr);
    if (record->client != nullptr) g_object_set_data(G_OBJECT(record->client), HandleKey, nullptr);
  }
  // The widgets may outlive the record (they are destroyed after it): their handlers must not
  // reach the record's SignalTarget any more.
  disconnectSignals(*record);
  // lastActive_ must not keep naming a handle that has no record.
  if (lastActive_ == window) lastActive_ = 0;
  // Messages posted to this window and not yet taken go with it, and their key events are freed.
  queue_.drop(window);
  windows_.erase(window);
}

void WindowAdapter::forget(WindowHandle window) {
  WindowRecord* record = find(window);
  // Runs the WM_DESTROY and WM_NCDESTROY sequence and erases the records without destroying any
  // widget; a window already being destroyed is left alone.
  if (record == nullptr || record->destroying) return;
  destroyTree(window);
}

// --- Messages ---------------------------------------------------------------------------------

std::intptr_t WindowAdapter::deliver(const Message& message) {
  WindowRecord* record = find(message.window);
  // Handle 0 or an unknown handle gives 0 without calling anything.
  if (record == nullptr) return 0;
  if (record->procedure != nullptr) {
    const auto result = record->procedure->handleMessage(message);
    // A procedure that returns no value has not handled the message, and defWindowProc gives the
    // default answer.
    if (result.has_value()) return *result;
  }
  return defWindowProc(message);
}

std::intptr_t WindowAdapter::defWindowProc(const Message& message) {
  WindowRecord* record = find(message.window);
  if (record == nullptr) return 0;
  switch (message.message) {
    case win::WmClose:
      destroyWindow(message.window);
      return 0;
    case win::WmQueryEndSession:
      return 1;
    case win::WmActivate:
      // Activation gives the window the keyboard focus, as the default handling does on Windows.
      if ((message.wParam & 0xFFFF) != win::WaInactive && !record->iconic) {
        setFocus(message.window);
      }
      return 0;
    case win::WmNcLButtonDown:
      if (static_cast<std::intptr_t>(message.wParam) == win::HtCaption) {
        // A press on the caption of a window or its child moves the enclosing top-level window.
        if (WindowRecord* top = topLevelOf(message.window)) beginMoveDrag(*top);
      }
      return 0;
    case win::WmSetIcon: {
      // wParam picks the slot: IconBig means the big icon, any other value the small one. The
      // previous handle is returned, as WM_SETICON does.
      IconHandle& slot = message.wParam == win::IconBig ? record->bigIcon : record->smallIcon;
      const IconHandle previous = slot;
      slot = static_cast<IconHandle>(message.lParam);
      applyIcons(*record);
      return static_cast<std::intptr_t>(previous);
    }
    case win::WmSysKeyDown:
      if (isAltF4(message)) {
        if (WindowRecord* top = topLevelOf(message.window)) {
          // Alt+F4 reaches the top-level window as SC_CLOSE, then WM_CLOSE below, then
          // destroyWindow, unless a procedure takes one of these messages.
          sendMessage(Message{top->handle, win::WmSysCommand, win::ScClose, 0});
        }
      }
      return 0;
    case win::WmSysCommand:
      // wParam is masked before the comparison, so low bits set beside SC_CLOSE do not hide it.
      if ((message.wParam & win::ScCommandMask) == win::ScClose) {
        sendMessage(Message{message.window, win::WmClose, 0, 0});
      }
      return 0;
    default:
      return 0;
  }
}

bool WindowAdapter::postMessage(const Message& message) {
  // Window 0 is accepted as a message for the thread; an unknown handle fails, as PostMessage
  // does.
  if (message.window != 0 && find(message.window) == nullptr) return false;
  queue_.post(message);
  return true;
}

// Sent messages run at once and do not go through the queue.
std::intptr_t WindowAdapter::sendMessage(const Message& message) { return deliver(message); }

void WindowAdapter::dispatchKey(const Message& message, GdkEvent* keyEvent) {
  WindowRecord* record = find(message.window);
  if (record != nullptr && record->procedure != nullptr) {
    // A key the procedure takes is finished; GTK never sees it.
    if (record->procedure->handleMessage(message).has_value()) return;
  }
  if (isAltF4(message)) {
    defWindowProc(message);
    return;
  }
  // The window's own handling of an ordinary key is GTK's: hand it the event it did not get.
  reinject(keyEvent);
}

void WindowAdapter::reinject(GdkEvent* keyEvent) {
  if (keyEvent == nullptr) return;
  GdkWindow* target = keyEvent->key.window;
  // The key event of a window destroyed since the press is dropped, since GTK has nowhere to
  // deliver it.
  if (target == nullptr || gdk_window_is_destroyed(target)) return;
  // reinjecting_ is true only while GTK processes the event handed back.
  reinjecting_ = true;
  gtk_main_do_event(keyEvent);
  reinjecting_ = false;
}

// --- Lookup -----------------------------------------------------------------------------------

WindowRecord* WindowAdapter::find(WindowHandle window) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool WindowAdapter::isWindow(WindowHandle window) { return find(window) != nullptr; }

WindowHandle WindowAdapter::parentOf(WindowHandle window) {
  WindowRecord* record = find(window);
  return record == nullptr ? 0 : record->parent;
}

WindowRecord* WindowAdapter::topLevelOf(WindowHandle window) {
  WindowRecord* record = find(window);
  // Walks up parent links to the first top-level record; null when the chain ends without one.
  while (record != nullptr && record->kind != WindowRecord::Kind::TopLevel) {
    record = find(record->parent);
  }
  return record;
}

WindowHandle WindowAdapter::handleOfWidget(GtkWidget* widget) {
  // Climbs widget parents and returns the first handle that still has a record, so stale data left
  // on a widget is skipped.
  for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
    const auto handle = reinterpret_cast<WindowHandle>(g_object_get_data(G_OBJECT(w), HandleKey));
    if (handle != 0 && find(handle) != nullptr) return handle;
  }
  return 0;
}

bool WindowAdapter::isChild(WindowHandle parent, WindowHandle window) {
  for (WindowRecord* record = find(window); record != nullptr; record = find(record->parent)) {
    // Every ancestor is checked, so grandchildren count too; parent 0 never matches.
    if (record->parent == parent && parent != 0) return true;
  }
  return false;
}

// --- What gtk_windows.h offers the other adapters ---------------------------------------------

GtkWidget* WindowAdapter::containerOf(WindowHandle window) {
  WindowRecord* record = find(window);
  // The GtkFixed that children are put into; for a child window this is its own widget.
  return record == nullptr ? nullptr : record->client;
}

// --- Menu bars --------------------------------------------------------------------------------

bool WindowAdapter::setWindowMenu(WindowHandle window, MenuHandle menu) {
  WindowRecord* record = find(window);
  // Only top-level windows take a menu bar; children and adopted widgets are refused.
  if (record == nullptr || record->kind != WindowRecord::Kind::TopLevel) return false;
  record->menu = menu;
  return true;
}

MenuHandle WindowAdapter::windowMenu(WindowHandle window) {
  WindowRecord* record = find(window);
  // 0 for an unknown handle as well as for a window with no menu.
  return record == nullptr ? 0 : record->menu;
}

}  // namespace zorvik::gtk
