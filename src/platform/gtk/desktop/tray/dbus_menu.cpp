#include "platform/gtk/desktop/tray/dbus_menu.h"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>

#include "platform/gtk/system/cp936_converter.h"
#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

constexpr char CommandKey[] = "zorvik-command";

}  // namespace

std::string dbusMenuLabel(const std::string& cp936) {
  const std::string utf8 = utf8FromCp936(cp936.substr(0, cp936.find('\t')));
  std::string label;
  for (const char c : utf8) {
    label += c;
    if (c == '_') label += '_';
  }
  return label;
}

std::vector<std::string> dbusMenuShortcut(const std::string& name) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find('+', start);
    if (end == std::string::npos) end = name.size();
    std::string key = name.substr(start, end - start);
    if (key == "Ctrl") key = "Control";
    if (key == "Ins") key = "Insert";
    if (key == "Del") key = "Delete";
    keys.push_back(key);
    start = end + 1;
  }
  return keys;
}

DbusMenu::DbusMenu(const char* path, std::function<void(std::uint32_t command)> chosen)
    : server_(dbusmenu_server_new(path)), chosen_(std::move(chosen)) {
  setRows({});
}

DbusMenu::~DbusMenu() {
  disconnect(root_);
  g_object_unref(root_);
  g_object_unref(server_);
}

void DbusMenu::setRows(const std::vector<MenuRow>& rows) {
  DbusmenuMenuitem* root = dbusmenu_menuitem_new_with_id(0);
  append(root, rows);
  dbusmenu_server_set_root(server_, root);  // the server holds its own reference
  if (root_ != nullptr) {
    disconnect(root_);
    g_object_unref(root_);
  }
  root_ = root;
}

void DbusMenu::disconnect(DbusmenuMenuitem* item) {
  // The items may outlive this object inside the library; they must not call back into it.
  g_signal_handlers_disconnect_by_data(item, this);
  for (GList* child = dbusmenu_menuitem_get_children(item); child != nullptr; child = child->next) {
    disconnect(DBUSMENU_MENUITEM(child->data));
  }
}

void DbusMenu::append(DbusmenuMenuitem* parent, const std::vector<MenuRow>& rows) {
  for (const MenuRow& row : rows) {
    // The command identifier is the item's id, so that a host (and a test) sees which entry
    // each row is; identifiers are unique within one window's entries.
    DbusmenuMenuitem* item = dbusmenu_menuitem_new_with_id(static_cast<gint>(row.command));
    if ((row.flags & win::MfSeparator) != 0) {
      dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TYPE,
                                     DBUSMENU_CLIENT_TYPES_SEPARATOR);
    } else {
      dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL,
                                     dbusMenuLabel(row.text).c_str());
      dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED,
                                          (row.flags & win::MfGrayed) == 0);
      if ((row.flags & win::MfChecked) != 0) {
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
                                       DBUSMENU_MENUITEM_TOGGLE_CHECK);
        dbusmenu_menuitem_property_set_int(item, DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
                                           DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED);
      }
      const std::size_t tab = row.text.find('\t');
      if (tab != std::string::npos) {
        // One key combination: an array of arrays of key names.
        GVariantBuilder keys;
        g_variant_builder_init(&keys, G_VARIANT_TYPE("aas"));
        g_variant_builder_open(&keys, G_VARIANT_TYPE("as"));
        for (const std::string& key : dbusMenuShortcut(row.text.substr(tab + 1))) {
          g_variant_builder_add(&keys, "s", key.c_str());
        }
        g_variant_builder_close(&keys);
        dbusmenu_menuitem_property_set_variant(item, DBUSMENU_MENUITEM_PROP_SHORTCUT,
                                               g_variant_builder_end(&keys));
      }
      if ((row.flags & win::MfPopup) != 0) {
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
                                       DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
        append(item, row.children);
      } else if ((row.flags & win::MfGrayed) == 0) {
        // A disabled row cannot be chosen, whatever a host sends.
        g_object_set_data(G_OBJECT(item), CommandKey, GUINT_TO_POINTER(row.command));
        g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(onActivated),
                         this);
      }
    }
    dbusmenu_menuitem_child_append(parent, item);  // the parent holds its own reference
    g_object_unref(item);
  }
}

void DbusMenu::onActivated(DbusmenuMenuitem* item, guint, gpointer self) {
  auto* menu = static_cast<DbusMenu*>(self);
  const guint command = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), CommandKey));
  if (menu->chosen_) menu->chosen_(command);
}

}  // namespace zorvik::gtk
