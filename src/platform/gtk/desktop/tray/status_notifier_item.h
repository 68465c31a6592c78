#pragma once
// One tray icon as a StatusNotifierItem on the session bus: it owns a well-known name
// (org.kde.StatusNotifierItem-PID-N), exports /StatusNotifierItem and registers with
// org.kde.StatusNotifierWatcher. Dropping the object releases the name, so the tray host sees the
// item disappear. The host's Activate and ContextMenu calls arrive as callbacks; once it has rows,
// the item's menu is exported over com.canonical.dbusmenu and named by its Menu property, and a
// row chosen there arrives as `menuCommand`.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/desktop/tray/dbus_menu.h"
#include "platform/menu_row.h"

namespace zorvik::gtk {

// The bus name of the tray host's registry of items; the tray adapter watches it to know whether
// items can be shown at all.
inline constexpr char WatcherName[] = "org.kde.StatusNotifierWatcher";

class StatusNotifierItem {
 public:
  struct Callbacks {
    std::function<void(int x, int y)> activate;
    std::function<void(int x, int y)> contextMenu;
    std::function<void(std::uint32_t command)> menuCommand;
  };

  // `connection` is the session bus; the item keeps a reference to it.
  StatusNotifierItem(GDBusConnection* connection, Callbacks callbacks);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  // Takes the bus name and exports the object; false if either fails.
  bool publish();
  // Tells the current watcher about the item (again after a watcher restart).
  void registerWithWatcher();

  // One image of IconPixmap: ARGB32, big-endian, row by row.
  struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;
  };
  // The image at each size offered (iconPixmapSizes); the host picks the one that suits it.
  void setIcon(std::vector<Pixmap> pixmaps);
  void setToolTip(const std::string& utf8);
  // The rows of the item's menu; given before the item registers, since hosts read Menu then.
  void setMenu(const std::vector<MenuRow>& rows);

  const std::string& busName() const { return busName_; }

 private:
  static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar* property, GError**, gpointer self);
  GVariant* pixmapVariant() const;
  void emit(const char* signal);

  GDBusConnection* connection_;  // one reference held
  Callbacks callbacks_;
  std::string busName_;
  bool ownsName_ = false;
  guint registration_ = 0;  // exported object id, 0 when not exported
  std::vector<Pixmap> pixmaps_;
  std::string toolTip_;
  std::unique_ptr<DbusMenu> menu_;  // exported once there are rows
};

// The pixels of a pixbuf as IconPixmap data (ARGB32 in network byte order).
std::vector<std::uint8_t> argbPixmapOf(GdkPixbuf* pixbuf);

// The square sizes at which an image of `imageSize` pixels is offered, smallest first: a panel's
// small and large icon (16 and 32 pixels) at scale 1 and at the display's `scale`, and the
// image's own size. A host on a dense screen then finds the size its icon is drawn at and does
// not blow a small one up.
std::vector<int> iconPixmapSizes(int imageSize, int scale);

}  // namespace zorvik::gtk
