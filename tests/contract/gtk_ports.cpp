// The contract cases on the GTK adapters, on the display the test is given (a private Xvfb).
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/gtk/desktop/hand_off_adapter.h"
#include "platform/gtk/desktop/tray/tray_adapter.h"
#include "platform/gtk/desktop/web/browser_adapter.h"
#include "platform/gtk/desktop/web/library_adapter.h"
#include "platform/gtk/desktop/web/web_engine.h"
#include "platform/gtk/system/process_adapter.h"
#include "platform/gtk/win32_emulation/icon_table.h"
#include "platform/gtk/win32_emulation/menu_adapter.h"
#include "platform/gtk/win32_emulation/message_loop_adapter.h"
#include "platform/gtk/win32_emulation/message_queue.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// Looks for the message dialog on every turn of the dialog's own main loop; once it is up, shows
// it to `look` and presses its button. Owned by the timeout source, freed when the source goes.
struct BoxWatch {
  std::function<void(const ShownBox&)> look;
};

ShownBox whatTheDialogShows(GtkWidget* dialog, GtkWidget** button) {
  ShownBox box;
  const char* title = gtk_window_get_title(GTK_WINDOW(dialog));
  box.title = title != nullptr ? title : "";
  // No handle to name it by: any owner at all is not "none".
  box.owner = gtk_window_get_transient_for(GTK_WINDOW(dialog)) != nullptr ? ~WindowHandle{0} : 0;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(dialog));
  box.errorIcon = image != nullptr && gtk_widget_get_visible(image);
  GList* buttons =
      gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
  G_GNUC_END_IGNORE_DEPRECATIONS
  for (GList* item = buttons; item != nullptr; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    if (GTK_IS_BUTTON(widget) && gtk_widget_get_visible(widget)) {
      ++box.buttons;
      *button = widget;
    }
  }
  g_list_free(buttons);
  return box;
}

gboolean watchForBox(gpointer data) {
  auto* watch = static_cast<BoxWatch*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_mapped(widget)) dialog = widget;
  }
  g_list_free(windows);
  if (dialog == nullptr) return G_SOURCE_CONTINUE;
  GtkWidget* button = nullptr;
  watch->look(whatTheDialogShows(dialog, &button));
  if (button != nullptr) {
    gtk_button_clicked(GTK_BUTTON(button));
  } else {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
  }
  return G_SOURCE_REMOVE;
}

// A folder no other run shares for the engine's site state, removed when the run ends.
const std::string& scratchRoot() {
  static const std::string root = [] {
    gchar* made = g_dir_make_tmp("zorvik-contract-XXXXXX", nullptr);
    std::string path = made != nullptr ? made : "/nonexistent";
    g_free(made);
    return path;
  }();
  return root;
}

// One engine for the whole run, as the program has one: a sandboxed web context is costly to
// make, and the cases share nothing through it that they check.
gtk::WebEngine& sharedEngine() {
  static gtk::WebEngine engine({scratchRoot() + "/data", scratchRoot() + "/cache"},
                               [] { return true; });
  return engine;
}

// Wired as the composition root wires them; declared in the order of their dependencies.
class GtkPorts final : public PortSet {
 public:
  WindowPort& window() override { return window_; }
  MessageLoopPort& loop() override { return loop_; }
  TrayPort& tray() override { return tray_; }
  MenuPort& menu() override { return menu_; }
  BrowserPort& browser() override { return browser_; }
  LibraryPort& library() override { return library_; }
  ProcessPort& process() override { return process_; }
  HandOffPort& handOff() override { return handOff_; }

  void dismissNextMessageBox(std::function<void(const ShownBox&)> look) override {
    g_timeout_add_full(G_PRIORITY_DEFAULT, 20, watchForBox, new BoxWatch{std::move(look)},
                       [](gpointer data) { delete static_cast<BoxWatch*>(data); });
  }
  // The stand-in built beside the tests, named the Windows way as the program names it.
  std::string libraryWithoutTheExport() override {
    std::string path = ZORVIK_CONTRACT_NO_EXPORT_URLMON;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

 private:
  gtk::MessageQueue queue_;
  gtk::IconTable icons_;
  gtk::ProcessAdapter process_;
  gtk::LibraryAdapter library_{sharedEngine()};
  gtk::WindowAdapter window_{queue_, icons_};
  gtk::MessageLoopAdapter loop_{queue_, window_};
  gtk::TrayAdapter tray_{window_, icons_};
  gtk::MenuAdapter menu_{window_, tray_};
  gtk::HandOffAdapter handOff_;
  gtk::BrowserAdapter browser_{window_, sharedEngine(), "<!DOCTYPE html><title>ended</title>"};
};

INSTANTIATE_TEST_SUITE_P(Gtk, PortContract,
                         testing::Values(PortSetFactory{
                             "Gtk", [] { return std::make_unique<GtkPorts>(); }}),
                         factoryName);

}  // namespace
}  // namespace zorvik::contract

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // X11 only, as the program itself asks for it.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "contract tests: cannot open the display\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(zorvik::contract::scratchRoot());
  return result;
}
