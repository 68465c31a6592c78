// The contract cases on the GTK adapters, on the display the test is given (a private Xvfb).
#include <gtk/gtk.h>

#include "platform/gtk/desktop/tray/tray_adapter.h"
#include "platform/gtk/win32_emulation/icon_table.h"
#include "platform/gtk/win32_emulation/menu_adapter.h"
#include "platform/gtk/win32_emulation/message_loop_adapter.h"
#include "platform/gtk/win32_emulation/message_queue.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// Wired as the composition root wires them; declared in the order of their dependencies.
class GtkPorts final : public PortSet {
 public:
  WindowPort& window() override { return window_; }
  MessageLoopPort& loop() override { return loop_; }
  TrayPort& tray() override { return tray_; }
  MenuPort& menu() override { return menu_; }

 private:
  gtk::MessageQueue queue_;
  gtk::IconTable icons_;
  gtk::WindowAdapter window_{queue_, icons_};
  gtk::MessageLoopAdapter loop_{queue_, window_};
  gtk::TrayAdapter tray_{window_, icons_};
  gtk::MenuAdapter menu_{window_, tray_};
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
  return RUN_ALL_TESTS();
}
