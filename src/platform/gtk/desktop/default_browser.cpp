#include "platform/gtk/desktop/default_browser.h"

#include <gio/gio.h>

#include "platform/gtk/desktop/hand_off_schemes.h"

namespace zorvik::gtk {

void openInDefaultBrowser(const char* uri) {
  if (!mayHandOff(uri)) return;
  GError* error = nullptr;
  g_app_info_launch_default_for_uri(uri, nullptr, &error);
  g_clear_error(&error);
}

}  // namespace zorvik::gtk
