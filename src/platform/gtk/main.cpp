// The Linux composition root: GTK, the adapters, and the program.
#include <gtk/gtk.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/gtk/desktop/end_signals.h"
#include "platform/gtk/desktop/hand_off_adapter.h"
#include "platform/gtk/desktop/tray/tray_adapter.h"
#include "platform/gtk/desktop/web/accessibility_bus.h"
#include "platform/gtk/desktop/web/browser_adapter.h"
#include "platform/gtk/desktop/web/engine_checks.h"
#include "platform/gtk/desktop/web/error_page.h"
#include "platform/gtk/desktop/web/library_adapter.h"
#include "platform/gtk/desktop/web/sandbox_trial.h"
#include "platform/gtk/desktop/web/site_stores.h"
#include "platform/gtk/desktop/web/storage_folder.h"
#include "platform/gtk/desktop/web/web_engine.h"
#include "platform/gtk/system/process_adapter.h"
#include "platform/gtk/win32_emulation/icon_table.h"
#include "platform/gtk/win32_emulation/menu_adapter.h"
#include "platform/gtk/win32_emulation/message_loop_adapter.h"
#include "platform/gtk/win32_emulation/message_queue.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "platform/platform.h"
#include "services/texts.h"

int main(int argc, char** argv) {
  // First, so that the accessibility bus starts while GTK and WebKit initialise (see its header).
  const zorvik::gtk::AccessibilityBusWarmUp accessibilityBus;
  // Whether the web page's sandbox can start here, tried while GTK initialises.
  zorvik::gtk::SandboxTrial sandboxTrial;
  // The window is placed and centred in screen coordinates, which only X11 (also XWayland)
  // gives a client; other backends only when there is no X server at all.
  gdk_set_allowed_backends("x11,*");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "zorvik: cannot open the display\n");
    return 1;
  }
  // Declared in the order of their dependencies; destroyed in reverse after the program ends.
  zorvik::gtk::MessageQueue queue;
  zorvik::gtk::IconTable icons;
  zorvik::gtk::ProcessAdapter process;
  // The one browser engine: user agent, sandbox and the site's stored state for every view,
  // with what of them this system allows, each thing it does not told once on standard error.
  // The site's databases are looked at before the engine opens them, a damaged one set aside.
  std::vector<std::string> folderNotices;
  zorvik::gtk::WebEngine engine(
      zorvik::gtk::checkedSiteStores(
          zorvik::gtk::usableStorageFolders(zorvik::gtk::userWebStorageFolders(), folderNotices),
          std::time(nullptr), folderNotices),
      [&sandboxTrial] {
        std::vector<std::string> notices;
        const bool allowed = zorvik::gtk::sandboxCanStart(
            sandboxTrial, zorvik::gtk::sandboxSourceFolders(), notices);
        zorvik::gtk::tellNotices(notices);
        return allowed;
      });
  zorvik::gtk::tellNotices(folderNotices);
  zorvik::gtk::LibraryAdapter library(engine);
  zorvik::gtk::WindowAdapter window(queue, icons);
  zorvik::gtk::MessageLoopAdapter loop(queue, window);
  zorvik::gtk::TrayAdapter tray(window, icons);
  // The tray knows where its host asked for the context menu that the menu adapter shows.
  zorvik::gtk::MenuAdapter menu(window, tray);
  zorvik::gtk::HandOffAdapter handOff;
  zorvik::gtk::BrowserAdapter browser(
      window, engine,
      zorvik::gtk::errorPageHtml(zorvik::texts::WebProcessEndedTitle,
                                 zorvik::texts::WebProcessEnded));
  zorvik::Platform platform{process, library, window, menu, loop, tray, handOff, browser};
  // SIGTERM, SIGINT and SIGHUP close the window like its close button; removed first, before
  // the adapters it uses go.
  const zorvik::gtk::EndSignals endSignals(window);
  return static_cast<int>(zorvik::runZorvik(platform));
}
