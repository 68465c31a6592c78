#pragma once
// What this emulates of Win32's menus:
// [x] CreateMenu/CreatePopupMenu/AppendMenuA (strings, separators, submenus, greyed items),
//     DestroyMenu once, taking its submenus with it
// [x] SetMenu/GetMenu recording a window's (always empty) bar
// [x] TrackPopupMenu: modal until the menu closes, the menu's corner at the point given (its
//     top-right one with TPM_RIGHTALIGN), the choice posted as WM_COMMAND afterwards; the tray
//     menu's point is the pointer's minus 5 pixels both ways, as on Windows
// [x] GetCursorPos, or the point a tray host named for its context menu
// [ ] a shown menu bar, check marks, bitmaps, owner-drawn items, keyboard mnemonics
// MenuPort on Linux: a menu handle names a menu model (its items as AppendMenuA gave them);
// trackPopupMenu shows a model as a GtkMenu and runs a nested main loop until it closes. A menu
// bar is only recorded: the program's is always empty, and an empty bar shows nothing.
#include <gtk/gtk.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/win32_emulation/context_menu_requests.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "platform/menu_port.h"

namespace zorvik::gtk {

class MenuAdapter final : public MenuPort {
 public:
  // Neither is owned; both must outlive the adapter. `requests` is asked first where the user
  // wanted a context menu (cursorPos).
  MenuAdapter(WindowAdapter& windows, ContextMenuRequests& requests)
      : windows_(windows), requests_(requests) {}

  MenuHandle createMenu() override;
  MenuHandle createPopupMenu() override;
  bool appendMenu(MenuHandle menu, std::uint32_t flags, std::uintptr_t item,
                  const std::string& text) override;
  bool destroyMenu(MenuHandle menu) override;
  bool setMenu(WindowHandle window, MenuHandle menu) override;
  MenuHandle getMenu(WindowHandle window) override;

  Point cursorPos() override;
  bool setForegroundWindow(WindowHandle window) override;
  bool trackPopupMenu(MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                      WindowHandle owner) override;

 private:
  struct Item {
    std::uint32_t flags = 0;
    std::uintptr_t item = 0;  // command id, or the submenu's handle for MF_POPUP
    std::string text;         // code page 936
  };
  struct Model {
    bool popup = false;
    std::vector<Item> items;
  };

  GtkWidget* buildMenu(const Model& model, std::optional<std::uint32_t>& chosen);

  WindowAdapter& windows_;
  ContextMenuRequests& requests_;
  std::map<MenuHandle, Model> menus_;
  MenuHandle last_ = 0x20000;
};

}  // namespace zorvik::gtk
