/*
 * Implements the shell's notify-icon calls over two backends, keyed by the (window, id) pair in
 * shown_. show puts an icon on a StatusNotifierItem when a watcher owns its name, and on an XEmbed
 * status icon otherwise. The first add opens the session bus and watches the watcher's name: when
 * it vanishes, items move to XEmbed, and when it returns, or an XEmbed icon docks again, the
 * restart message is posted so windows add their icons again. Clicks from either backend come back
 * through post as the window's callback message. Menu rows wait in menus_ so an item created later
 * receives them.
 */
#include "platform/gtk/desktop/tray/tray_adapter.h"

#include <algorithm>

#include "platform/gtk/system/cp936_converter.h"
#include "platform/gtk/win32_emulation/display_scale.h"
#include "platform/gtk/win32_emulation/ico_image.h"
#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

// In the range of Windows' registered messages, where "TaskbarCreated" lives.
constexpr std::uint32_t TrayRestartMessage = 0xC0DE;

// The image at each size an item offers (iconPixmapSizes for the display's scale).
std::vector<StatusNotifierItem::Pixmap> itemPixmaps(GdkPixbuf* pixbuf) {
  std::vector<StatusNotifierItem::Pixmap> pixmaps;
  if (pixbuf == nullptr) return pixmaps;
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  for (const int size : iconPixmapSizes(std::max(width, height), displayScale())) {
    // Square sizes for a square image; another keeps its proportions within the square.
    const int w = width >= height ? size : std::max(size * width / height, 1);
    const int h = height >= width ? size : std::max(size * height / width, 1);
    // The unscaled branch takes its own reference, so the single unref below fits both branches.
    GdkPixbuf* scaled = w == width && h == height
                            ? GDK_PIXBUF(g_object_ref(pixbuf))
                            : gdk_pixbuf_scale_simple(pixbuf, w, h, GDK_INTERP_HYPER);
    // A failed scale drops only that one size.
    if (scaled == nullptr) continue;
    pixmaps.push_back(StatusNotifierItem::Pixmap{w, h, argbPixmapOf(scaled)});
    g_object_unref(scaled);
  }
  return pixmaps;
}

}  // namespace

TrayAdapter::Icon::~Icon() {
  item.reset();
  xembed.reset();
  if (pixbuf != nullptr) g_object_unref(pixbuf);
}

TrayAdapter::TrayAdapter(WindowAdapter& windows, IconTable& icons)
    : windows_(windows), icons_(icons) {}

// Icons are cleared first while bus_ is still referenced, because each item's destructor calls on
// the bus. The name watch then ends so its callbacks stop reaching this object, and the flush
// sends queued messages before the last reference is dropped.
TrayAdapter::~TrayAdapter() {
  shown_.clear();
  if (watch_ != 0) g_bus_unwatch_name(watch_);
  if (bus_ != nullptr) {
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }
}

bool TrayAdapter::shellNotifyIcon(std::uint32_t operation, const NotifyIconRecord& record) {
  const Key key{record.window, record.id};
  const auto existing = shown_.find(key);
  switch (operation) {
    // An add needs a live window. Repeating an add for an existing key keeps the Icon and its
    // backends, and passes true so an existing item registers with the watcher again.
    case win::NimAdd: {
      if (!windows_.isWindow(record.window)) return false;
      startWatching();
      // Added again after a tray restart: the icon we still hold is given to the new tray.
      const bool again = existing != shown_.end();
      if (!again) shown_[key] = std::make_unique<Icon>();
      Icon& icon = *shown_[key];
      icon.window = record.window;
      icon.id = record.id;
      take(icon, record);
      show(icon, true);
      return true;
    }
    // A modify merges only the flagged fields and does not register the item again. An unknown key
    // fails.
    case win::NimModify:
      if (existing == shown_.end()) return false;
      take(*existing->second, record);
      show(*existing->second, false);
      return true;
    case win::NimDelete:
      if (existing == shown_.end()) return false;
      shown_.erase(existing);  // releases the bus name or the status icon
      return true;
    default:
      return false;
  }
}

// Only fields whose flag is set are copied, so a modify with only NifTip keeps the earlier icon
// and callback message.
void TrayAdapter::take(Icon& icon, const NotifyIconRecord& record) {
  if ((record.flags & win::NifMessage) != 0) icon.callbackMessage = record.callbackMessage;
  if ((record.flags & win::NifIcon) != 0) {
    // The logic may destroy its handle right after the call; keep our own reference.
    if (icon.pixbuf != nullptr) g_object_unref(icon.pixbuf);
    // An unknown handle leaves pixbuf null. XEmbed then keeps its previous image, and an item is
    // given no pixmaps.
    icon.pixbuf = icons_.find(record.icon);
    if (icon.pixbuf != nullptr) g_object_ref(icon.pixbuf);
  }
  if ((record.flags & win::NifTip) != 0) {
    // The text ends at the first NUL, or covers the whole array if there is none.
    const auto end = std::find(record.tip.begin(), record.tip.end(), '\0');
    icon.tipUtf8 = utf8FromCp936(std::string(record.tip.begin(), end));
  }
}

// Falls back to XEmbed when no watcher owns its name or publishing fails. Resetting item there
// releases its bus name. watcherPresent makes a synchronous bus call on every show.
void TrayAdapter::show(Icon& icon, bool registerAgain) {
  if (watcherPresent() && showAsItem(icon, registerAgain)) return;
  icon.item.reset();
  showInXEmbed(icon);
}

// The status icon is created once and then only updated. Its callbacks capture the key rather than
// the Icon, so post looks the icon up afresh each time.
void TrayAdapter::showInXEmbed(Icon& icon) {
  const Key key{icon.window, icon.id};
  if (!icon.xembed) {
    XEmbedTrayIcon::Callbacks callbacks;
    callbacks.mouse = [this, key](std::uint32_t message) { post(key, message); };
    callbacks.reembedded = [this] { announceRestart(); };
    icon.xembed = std::make_unique<XEmbedTrayIcon>(std::move(callbacks));
  }
  icon.xembed->setToolTip(icon.tipUtf8);
  icon.xembed->setIcon(icon.pixbuf);
}

// A new item receives its stored rows before publish, because hosts read Menu when the item
// registers. A new item always registers; an existing one registers only when registerAgain is
// set. On success the XEmbed icon is dropped.
bool TrayAdapter::showAsItem(Icon& icon, bool registerAgain) {
  const Key key{icon.window, icon.id};
  if (!icon.item) {
    StatusNotifierItem::Callbacks callbacks;
    callbacks.activate = [this, key](int, int) { post(key, win::WmLButtonUp); };
    callbacks.contextMenu = [this, key](int x, int y) {
      contextMenuPoint_ = Point{x, y};
      post(key, win::WmContextMenu);
    };
    callbacks.menuCommand = [this, key](std::uint32_t command) {
      if (windows_.isWindow(key.first)) {
        windows_.postMessage(Message{key.first, win::WmCommand, command, 0});
      }
    };
    auto item = std::make_unique<StatusNotifierItem>(bus_, std::move(callbacks));
    const auto menu = menus_.find(key);
    if (menu != menus_.end()) item->setMenu(menu->second);
    if (!item->publish()) return false;  // the XEmbed tray is the fallback
    icon.item = std::move(item);
    registerAgain = true;
  }
  icon.xembed.reset();
  // Pixmaps are rebuilt on every show, at the display scale current at that moment.
  icon.item->setIcon(itemPixmaps(icon.pixbuf));
  icon.item->setToolTip(icon.tipUtf8);
  if (registerAgain) icon.item->registerWithWatcher();
  return true;
}

// Posts callbackMessage with the icon id as the first parameter and the mouse message as the
// second. Nothing is sent for an unknown key or for an icon whose callbackMessage is 0, i.e. never
// given with NifMessage.
void TrayAdapter::post(const Key& key, std::uint32_t mouseMessage) {
  const auto it = shown_.find(key);
  if (it == shown_.end() || it->second->callbackMessage == 0) return;
  windows_.postMessage(Message{key.first, it->second->callbackMessage, key.second,
                               static_cast<std::intptr_t>(mouseMessage)});
}

// A synchronous NameHasOwner call with a two-second timeout; a failed call counts as no watcher.
bool TrayAdapter::watcherPresent() {
  if (bus_ == nullptr) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", WatcherName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
      nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// The body runs only once per adapter. A failed g_bus_get_sync is not retried, so bus_ stays null
// and watcherPresent is always false after that.
void TrayAdapter::startWatching() {
  if (busTried_) return;
  busTried_ = true;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus_ == nullptr) return;  // no session bus: the XEmbed tray is all there is
  // If the watcher already exists, the appeared callback fires right away; watcherGone_ is still
  // false then, so no restart is announced.
  watch_ = g_bus_watch_name_on_connection(bus_, WatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                          onWatcherAppeared, onWatcherVanished, this, nullptr);
}

// Each window is told once, however many icons it has; e.g. icons (w1,1), (w1,2) and (w2,1) post
// two messages.
void TrayAdapter::announceRestart() {
  // Like the shell's "TaskbarCreated" broadcast: each window that has icons adds them again.
  std::map<WindowHandle, bool> told;
  for (auto& [key, icon] : shown_) {
    if (told[key.first]) continue;
    told[key.first] = true;
    windows_.postMessage(Message{key.first, TrayRestartMessage, 0, 0});
  }
}

// Only a return after a vanish announces a restart; the first appearance does not.
void TrayAdapter::onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* tray = static_cast<TrayAdapter*>(self);
  if (tray->watcherGone_) tray->announceRestart();
  tray->watcherGone_ = false;
}

void TrayAdapter::onWatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* tray = static_cast<TrayAdapter*>(self);
  tray->watcherGone_ = true;
  // Nobody shows the items now: an XEmbed tray, if there is one, shows the icons until a
  // watcher appears again.
  for (auto& [key, icon] : tray->shown_) {
    // Items keep their bus names because showInXEmbed leaves item set. When the window adds the
    // icon again, showAsItem reuses the item and drops the XEmbed icon.
    if (icon->item) tray->showInXEmbed(*icon);
  }
}

IconHandle TrayAdapter::createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size,
                                                 bool icon, std::uint32_t /*version*/,
                                                 std::int32_t width, std::int32_t height,
                                                 std::uint32_t /*flags*/) {
  // A cursor request returns handle 0. version and flags are never read, while width and height go
  // on to the decoder.
  if (!icon) return 0;  // cursors are not needed here
  return icons_.add(pixbufFromIconImage(bits, size, width, height));
}

IconHandle TrayAdapter::createIconFromResource(const std::uint8_t* bits, std::uint32_t size,
                                               bool icon, std::uint32_t version) {
  // Forwards zero width and height and LrDefaultColor; createIconFromResourceEx does not read that
  // flags argument.
  return createIconFromResourceEx(bits, size, icon, version, 0, 0, win::LrDefaultColor);
}

void TrayAdapter::destroyIcon(IconHandle icon) { icons_.destroy(icon); }

std::uint32_t TrayAdapter::shellRestartMessage() { return TrayRestartMessage; }

std::optional<Point> TrayAdapter::takeRequestedPoint() {
  // exchange empties the stored point, so a second call returns nullopt until the next
  // ContextMenu.
  return std::exchange(contextMenuPoint_, {});
}

// Rows are stored even before the icon is added, so showAsItem can hand them to an item created
// later. An icon shown only through XEmbed just keeps them.
void TrayAdapter::setTrayMenu(WindowHandle window, std::uint32_t id,
                              const std::vector<MenuRow>& rows) {
  const Key key{window, id};
  menus_[key] = rows;
  const auto it = shown_.find(key);
  if (it != shown_.end() && it->second->item) it->second->item->setMenu(rows);
}

}  // namespace zorvik::gtk
