#include "platform/gtk/desktop/default_browser.h"

#include <gio/gio.h>

namespace zorvik::gtk {

void openInDefaultBrowser(const char* uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri, nullptr, &error)) return;
  g_clear_error(&error);
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(uri), nullptr};
  g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
  g_clear_error(&error);
}

}  // namespace zorvik::gtk
