#include "platform/gtk/desktop/end_signals.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

// Closes a pop-up menu that is open (the tray menu's modal loop is then running): a cancelled
// menu chooses nothing, as with a click elsewhere, and its loop returns to the program's own.
void cancelOpenMenus() {
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
    if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_visible(child)) {
      gtk_menu_shell_cancel(GTK_MENU_SHELL(child));
    }
  }
  g_list_free(windows);
}

// The fatal error box: while it is up the program's loop never runs again (the program ends with
// the box), so a close posted to a window would never be handled.
bool modalDialogShown() {
  bool shown = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) &&
        gtk_window_get_modal(GTK_WINDOW(widget))) {
      shown = true;
    }
  }
  g_list_free(windows);
  return shown;
}

}  // namespace

EndSignals::EndSignals(WindowAdapter& windows) : windows_(windows) {
  const std::array<int, 3> signals{SIGTERM, SIGINT, SIGHUP};
  for (std::size_t i = 0; i < signals.size(); ++i) {
    sources_[i].owner = this;
    sources_[i].signal = signals[i];
    sources_[i].id = g_unix_signal_add(signals[i], &EndSignals::onSignal, &sources_[i]);
  }
}

EndSignals::~EndSignals() { removeSources(); }

void EndSignals::removeSources() {
  for (Source& source : sources_) {
    if (source.id != 0) g_source_remove(source.id);
    source.id = 0;
  }
}

bool EndSignals::closeProgramWindows() {
  bool posted = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    auto* widget = GTK_WIDGET(item->data);
    const WindowHandle handle = windows_.handleOfWidget(widget);
    const WindowRecord* record = windows_.find(handle);
    if (record == nullptr || record->kind != WindowRecord::Kind::TopLevel ||
        record->widget != widget || record->destroying) {
      continue;  // a menu, the XEmbed icon, a dialog, or a window already on its way out
    }
    // Posted rather than sent: the signal may arrive inside the tray menu's modal loop, and the
    // window must not go away under it. The program's loop then handles it like the close
    // button's WM_CLOSE: the window is destroyed, the tray icon removed, and the program ends.
    posted = windows_.postMessage(Message{handle, win::WmClose, 0, 0}) || posted;
  }
  g_list_free(windows);
  return posted;
}

gboolean EndSignals::onSignal(gpointer data) {
  auto* source = static_cast<Source*>(data);
  EndSignals& self = *source->owner;
  if (!modalDialogShown()) {
    cancelOpenMenus();
    if (self.closeProgramWindows() || self.windows_.queue().quitRequested()) {
      return G_SOURCE_CONTINUE;  // the program ends by itself now
    }
  }
  // The fatal error box is up, or there is no window to close and no end under way (start-up
  // has not made the window yet): the program's own end cannot run, so end as before.
  const int signal = source->signal;
  self.removeSources();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  return G_SOURCE_REMOVE;
}

}  // namespace zorvik::gtk
