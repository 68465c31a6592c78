/*
 * Serves one tray icon as an org.kde.StatusNotifierItem object. publish registers the object at
 * ItemPath with the vtable below and claims a per-process unique bus name, and registerWithWatcher
 * then announces that name to the watcher. Hosts read state through onGetProperty, which builds
 * every property on demand from the stored pixmaps, tool tip and menu. The setters only store
 * values and emit the matching New* signal so hosts read them again. Host method calls are
 * answered at once and then routed to the callbacks, while argbPixmapOf and iconPixmapSizes
 * prepare the images a caller hands to setIcon.
 */
#include "platform/gtk/desktop/tray/status_notifier_item.h"

#include <unistd.h>

#include <algorithm>

namespace zorvik::gtk {
namespace {

// Signals are emitted from this path and publish registers the object here.
constexpr char ItemPath[] = "/StatusNotifierItem";
constexpr char ItemInterface[] = "org.kde.StatusNotifierItem";
// The DbusMenu is exported at this path, and the Menu property names it once a menu exists.
constexpr char MenuPath[] = "/MenuBar";

// publish registers only interfaces[0], so this interface has to stay the first node. Any property
// without its own case in onGetProperty is answered with an empty string, so a non-string property
// added here needs a case there.
constexpr char IntrospectionXml[] = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/>
    </method>
    <method name="Activate">
      <arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusNodeInfo* introspection() {
  // Parsed once; lives for the process.
  static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(IntrospectionXml, nullptr);
  return info;
}

// Builds a new floating empty a(iiay) on each call, because whoever receives it, the reply or an
// enclosing tuple, takes it over. It gives a pixmap property with no image its declared type.
GVariant* emptyPixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

// Reads each pixel of the pixbuf as R,G,B with an optional A and writes it as A,R,G,B bytes. A
// null pixbuf, or one whose samples are not 8 bits, gives an empty vector, which pixmapVariant
// then skips.
std::vector<std::uint8_t> argbPixmapOf(GdkPixbuf* pixbuf) {
  std::vector<std::uint8_t> argb;
  if (pixbuf == nullptr || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) return argb;
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  // The exact size is four bytes per pixel, e.g. 1024 bytes for a 16x16 image.
  argb.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by stride, not width*channels, because pixbuf rows may be padded; e.g. a
      // 5-pixel RGB row holds 15 bytes but may have a stride of 16.
      const guchar* p = pixels + y * stride + x * channels;
      // A pixbuf without alpha gives fully opaque pixels.
      argb.push_back(alpha ? p[3] : 255);
      argb.push_back(p[0]);
      argb.push_back(p[1]);
      argb.push_back(p[2]);
    }
  }
  return argb;
}

// Example: imageSize 48 at scale 2 gives {16, 32, 32, 64, 48}, which is sorted and deduplicated to
// {16, 32, 48, 64}. At scale 1 the two scaled sizes repeat 16 and 32, giving {16, 32, 48}.
std::vector<int> iconPixmapSizes(int imageSize, int scale) {
  // A scale of 0 or below counts as 1, so the scaled sizes are never below 16 and 32.
  scale = std::max(scale, 1);
  std::vector<int> sizes{16, 32, 16 * scale, 32 * scale};
  // A non-positive imageSize adds no size of its own.
  if (imageSize > 0) sizes.push_back(imageSize);
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

StatusNotifierItem::StatusNotifierItem(GDBusConnection* connection, Callbacks callbacks)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))), callbacks_(std::move(callbacks)) {
  // The counter is shared by every item in the process, so each gets a distinct name, e.g. the
  // second item of process 4321 is org.kde.StatusNotifierItem-4321-2. Nothing is claimed on the
  // bus until publish.
  static int serial = 0;
  busName_ =
      "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

// Unexports first so no further calls reach this object, then releases the name synchronously with
// a one-second timeout so the host sees the item vanish. The reply is only freed, never checked.
StatusNotifierItem::~StatusNotifierItem() {
  if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
  if (ownsName_) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ReleaseName", g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
        1000, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
  }
  g_object_unref(connection_);
}

// The object is registered before the name is requested, so the path already answers once the name
// is ours. If the name request fails, the registration stays and the destructor removes it.
bool StatusNotifierItem::publish() {
  // There is no set_property handler, so every property is read-only.
  static const GDBusInterfaceVTable vtable = {onMethodCall, onGetProperty, nullptr, {}};
  registration_ = g_dbus_connection_register_object(
      connection_, ItemPath, introspection()->interfaces[0], &vtable, this, nullptr, nullptr);
  if (registration_ == 0) return false;
  // Synchronously, so that the watcher is told about a name that is already ours.
  constexpr guint32 DoNotQueue = 4;
  // With DoNotQueue the request fails instead of waiting when another connection holds the name.
  // Only the PrimaryOwner reply counts as success, and ownsName_ then tells the destructor to
  // release the name.
  constexpr guint32 PrimaryOwner = 1;
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", busName_.c_str(), DoNotQueue), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply == nullptr) return false;
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  ownsName_ = result == PrimaryOwner;
  return ownsName_;
}

// An asynchronous call with no reply handler, so a missing watcher or an error goes unreported.
// TrayAdapter calls this again for a new item or a repeated add.
void StatusNotifierItem::registerWithWatcher() {
  g_dbus_connection_call(connection_, WatcherName, "/StatusNotifierWatcher", WatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
}

// The value is stored first, so a host reacting to NewIcon reads the new pixmaps through
// onGetProperty.
void StatusNotifierItem::setIcon(std::vector<Pixmap> pixmaps) {
  pixmaps_ = std::move(pixmaps);
  emit("NewIcon");
}

// toolTip_ serves as both Title and the tool tip's text, so both signals are sent.
void StatusNotifierItem::setToolTip(const std::string& utf8) {
  toolTip_ = utf8;
  emit("NewToolTip");
  emit("NewTitle");
}

// The DbusMenu is created on the first call and reused after that; later calls only replace its
// rows. Its callback captures this, and menu_ is owned by the item, so the callback goes away with
// the item.
void StatusNotifierItem::setMenu(const std::vector<MenuRow>& rows) {
  if (!menu_) {
    menu_ = std::make_unique<DbusMenu>(MenuPath, [this](std::uint32_t command) {
      if (callbacks_.menuCommand) callbacks_.menuCommand(command);
    });
  }
  menu_->setRows(rows);
}

// Signals are dropped until publish has registered the object, so the setters may be called before
// publishing. A null destination broadcasts the signal.
void StatusNotifierItem::emit(const char* signal) {
  if (registration_ == 0) return;
  g_dbus_connection_emit_signal(connection_, nullptr, ItemPath, ItemInterface, signal, nullptr,
                                nullptr);
}

// Builds IconPixmap from the stored images and skips any whose bytes are empty.
// g_variant_new_fixed_array copies each image's bytes, and the floating children are taken over by
// the tuple and then the array.
GVariant* StatusNotifierItem::pixmapVariant() const {
  std::vector<GVariant*> images;
  for (const Pixmap& pixmap : pixmaps_) {
    if (pixmap.argb.empty()) continue;
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.argb.data(),
                                                pixmap.argb.size(), sizeof(std::uint8_t));
    images.push_back(g_variant_new("(ii@ay)", pixmap.width, pixmap.height, bytes));
  }
  // If no pixmap was set, or all of them were empty, an empty array still carries the declared
  // type.
  if (images.empty()) return emptyPixmaps();
  return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), images.data(), images.size());
}

// Only the three click methods carry (ii); Scroll's arguments are never read. SecondaryActivate
// and Scroll are answered but reach no callback.
void StatusNotifierItem::onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string name(method);
  gint x = 0;
  gint y = 0;
  if (name == "Activate" || name == "ContextMenu" || name == "SecondaryActivate") {
    g_variant_get(parameters, "(ii)", &x, &y);
  }
  // Answer first: the host must not wait while a pop-up menu is open.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // x and y stay 0 for methods that carry no coordinates; only Activate and ContextMenu pass them
  // on.
  if (name == "Activate" && item->callbacks_.activate) item->callbacks_.activate(x, y);
  if (name == "ContextMenu" && item->callbacks_.contextMenu) item->callbacks_.contextMenu(x, y);
}

// Each read builds a new floating variant that GDBus takes over. Unknown property names reach the
// final fallback as well.
GVariant* StatusNotifierItem::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar* property, GError**,
                                            gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string name(property);
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string("zorvik");
  if (name == "Title") return g_variant_new_string(item->toolTip_.c_str());
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "WindowId") return g_variant_new_int32(0);
  if (name == "IconPixmap") return item->pixmapVariant();
  if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return emptyPixmaps();
  if (name == "ToolTip") {
    // The ToolTip tuple is icon name, icon images, title and body; only the title is filled, from
    // toolTip_.
    return g_variant_new("(s@a(iiay)ss)", "", emptyPixmaps(), item->toolTip_.c_str(), "");
  }
  // Not a menu-only item: hosts send a left click to Activate and show the menu on a right click
  // (GNOME's extension: on a click, with Activate on a double click).
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  // Without a menu "/" names none, and KDE-style hosts call ContextMenu instead.
  if (name == "Menu") return g_variant_new_object_path(item->menu_ ? MenuPath : "/");
  return g_variant_new_string("");  // the icon, overlay, attention and movie names
}

}  // namespace zorvik::gtk
