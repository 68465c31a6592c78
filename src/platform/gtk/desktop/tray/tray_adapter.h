#pragma once
// TrayPort on Linux. An icon is a StatusNotifierItem when a StatusNotifierWatcher owns its name
// on the session bus, and a GtkStatusIcon in an XEmbed tray otherwise. Mouse actions reach the
// icon's window as its callback message, posted like the Windows shell's: Activate and a left
// release give WM_LBUTTONUP, a left double click WM_LBUTTONDBLCLK, a right release WM_RBUTTONUP
// and the host's ContextMenu(x, y) WM_CONTEXTMENU; (x, y) is kept for the menu adapter, which
// asks for it (ContextMenuRequests) when the program then reads the cursor position.
// An item also exports the icon's menu rows over com.canonical.dbusmenu, for hosts that show the
// menu themselves; a row chosen there reaches the window as WM_COMMAND, as after TrackPopupMenu.
// When the watcher goes away, its items move to an XEmbed tray (the item keeps its bus name).
// When the tray comes back (the watcher's name reappears, or the XEmbed icon is docked in a new
// tray) each icon's window is sent shellRestartMessage(), so that the icon is added again and,
// with a watcher there, leaves the XEmbed tray for it.
#include <gio/gio.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/desktop/tray/status_notifier_item.h"
#include "platform/gtk/desktop/tray/xembed_tray_icon.h"
#include "platform/gtk/win32_emulation/context_menu_requests.h"
#include "platform/gtk/win32_emulation/icon_table.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "platform/tray_port.h"

namespace zorvik::gtk {

class TrayAdapter final : public TrayPort, public ContextMenuRequests {
 public:
  // `windows` and `icons` are not owned and must outlive the adapter.
  TrayAdapter(WindowAdapter& windows, IconTable& icons);
  ~TrayAdapter() override;
  TrayAdapter(const TrayAdapter&) = delete;
  TrayAdapter& operator=(const TrayAdapter&) = delete;

  bool shellNotifyIcon(std::uint32_t operation, const NotifyIconRecord& record) override;
  IconHandle createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                      std::uint32_t version, std::int32_t width,
                                      std::int32_t height, std::uint32_t flags) override;
  IconHandle createIconFromResource(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                    std::uint32_t version) override;
  void destroyIcon(IconHandle icon) override;
  std::uint32_t shellRestartMessage() override;
  void setTrayMenu(WindowHandle window, std::uint32_t id,
                   const std::vector<MenuRow>& rows) override;

  // The point of the host's latest ContextMenu call, once.
  std::optional<Point> takeRequestedPoint() override;

 private:
  struct Icon {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;
    GdkPixbuf* pixbuf = nullptr;  // one reference, or null
    std::string tipUtf8;
    std::unique_ptr<StatusNotifierItem> item;  // while shown through the watcher
    std::unique_ptr<XEmbedTrayIcon> xembed;    // while shown in an XEmbed tray
    ~Icon();
  };
  using Key = std::pair<WindowHandle, std::uint32_t>;

  void take(Icon& icon, const NotifyIconRecord& record);
  void show(Icon& icon, bool registerAgain);
  bool showAsItem(Icon& icon, bool registerAgain);  // false when the item cannot be published
  void showInXEmbed(Icon& icon);
  void post(const Key& key, std::uint32_t mouseMessage);
  bool watcherPresent();
  void startWatching();
  void announceRestart();
  static void onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void onWatcherVanished(GDBusConnection*, const gchar*, gpointer self);

  WindowAdapter& windows_;
  IconTable& icons_;
  std::optional<Point> contextMenuPoint_;  // root coordinates, until the menu adapter takes it
  std::map<Key, std::unique_ptr<Icon>> shown_;
  std::map<Key, std::vector<MenuRow>> menus_;  // each icon's menu rows, kept until replaced
  GDBusConnection* bus_ = nullptr;             // one reference, or null without a session bus
  bool busTried_ = false;
  guint watch_ = 0;
  bool watcherGone_ = false;  // the watcher was absent at some point since we started watching
};

}  // namespace zorvik::gtk
