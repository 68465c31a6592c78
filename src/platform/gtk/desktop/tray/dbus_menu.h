#pragma once
// A tray icon's menu exported over com.canonical.dbusmenu (libdbusmenu-glib), for tray hosts that
// show an item's menu themselves (Xfce's panel, GNOME's AppIndicator extension, KDE): the rows
// the program built, with their command identifiers as the menu items' ids. A row the user
// clicks there is handed to `chosen`.
#include <libdbusmenu-glib/server.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/menu_row.h"

namespace zorvik::gtk {

class DbusMenu {
 public:
  // Exports an empty menu at `path` on the session bus.
  DbusMenu(const char* path, std::function<void(std::uint32_t command)> chosen);
  ~DbusMenu();
  DbusMenu(const DbusMenu&) = delete;
  DbusMenu& operator=(const DbusMenu&) = delete;

  // Replaces the menu's items with `rows` (texts in code page 936).
  void setRows(const std::vector<MenuRow>& rows);
  // The root of the items exported now; its children are the rows.
  DbusmenuMenuitem* root() const { return root_; }

 private:
  void append(DbusmenuMenuitem* parent, const std::vector<MenuRow>& rows);
  void disconnect(DbusmenuMenuitem* item);
  static void onActivated(DbusmenuMenuitem* item, guint timestamp, gpointer self);

  DbusmenuServer* server_;            // owned; unexports the menu when released
  DbusmenuMenuitem* root_ = nullptr;  // one reference to the items shown now
  std::function<void(std::uint32_t)> chosen_;
};

// The dbusmenu label of a row's text before any tab: UTF-8, with underscores doubled, since a
// single one would mark a mnemonic there and the program's captions have none.
std::string dbusMenuLabel(const std::string& cp936);
// The dbusmenu "shortcut" value of a shortcut name ("Ctrl+Shift+F1" -> Control, Shift, F1).
std::vector<std::string> dbusMenuShortcut(const std::string& name);

}  // namespace zorvik::gtk
