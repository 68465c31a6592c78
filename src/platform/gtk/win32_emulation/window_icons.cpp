// WindowPort on Linux: the application icon resource and the icons a top-level window shows.
#include "platform/gtk/win32_emulation/embedded_icon.h"
#include "platform/gtk/win32_emulation/ico_image.h"
#include "platform/gtk/win32_emulation/window_adapter.h"

namespace zorvik::gtk {

// Only the name "DEFAULT_ICON" is known; any other name answers 0. The embedded ICO file is
// decoded at the asked size, and the pixbuf goes into the icon table, whose handle is returned.
IconHandle WindowAdapter::loadIconResource(const std::string& name, std::int32_t size) {
  if (name != "DEFAULT_ICON") return 0;
  const EmbeddedFile file = defaultIconFile();
  return icons_.add(pixbufFromIcoFile(file.bytes, file.size, size));
}

void WindowAdapter::destroyIcon(IconHandle icon) { icons_.destroy(icon); }

// Child and adopted windows carry no icons. The list is big icon, then small icon, and a handle
// the table doesn't know is skipped, so two missing icons give an empty list.
void WindowAdapter::applyIcons(WindowRecord& record) {
  if (record.kind != WindowRecord::Kind::TopLevel) return;
  GList* list = nullptr;
  for (IconHandle icon : {record.bigIcon, record.smallIcon}) {
    if (GdkPixbuf* pixbuf = icons_.find(icon)) list = g_list_append(list, pixbuf);
  }
  gtk_window_set_icon_list(GTK_WINDOW(record.widget), list);
  // This frees only the list cells. The pixbufs stay with the icon table.
  g_list_free(list);
}

}  // namespace zorvik::gtk
