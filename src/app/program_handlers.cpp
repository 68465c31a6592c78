#include "app/program_handlers.h"

#include "services/texts.h"
#include "services/url_hand_off.h"
#include "ui/main_window.h"
#include "ui/tray_menu.h"
#include "web/browser_box.h"
#include "web/browser_identity.h"

namespace zorvik {

void ProgramHandlers::bind(WindowDefinition& definition) {
  definition.onCreated = [this] { onCreated(); };
  definition.onTrayEvent = [this](TrayEvent event) { onTrayEvent(event); };
  // Each command row of main_menu.def runs the handler its line names; separators run none.
#define ZMENU_COMMAND(entry, caption, handler) \
  definition.menuEntries.at(entry).selected = [this] { handler(); };
#define ZMENU_SEPARATOR(entry, caption)
#include "ui/main_menu.def"
#undef ZMENU_COMMAND
#undef ZMENU_SEPARATOR
}

void ProgramHandlers::onCreated() {
  MainWindow* main = window();
  // The tray icon first, so it is in place before the window is ever visible; the user agent
  // before the first navigation, so no request leaves without it. The tray learns the icon's
  // menu before the icon appears, since a host may ask for it as soon as it sees the icon.
  exportTrayMenu(platform_, *main, &main->definition().menuEntries.at(TrayMenuEntry));
  main->trayIcon().setTrayIcon(main->handle(), TrayIconImage, TrayIconImageSize, texts::TrayTip);

  const char* userAgent = texts::MobileUserAgent;
  setSessionUserAgent(memory_, commands_, userAgent);
  memory_.freeText(userAgent);

  MainWindow* current = window();
  navigateBrowserBox(platform_, fatal_, current != nullptr ? current->browserBox() : nullptr,
                     texts::HomeSite);
}

void ProgramHandlers::onTrayEvent(TrayEvent event) {
  MainWindow* main = window();
  if (event == TrayEvent::RightClick) {
    popUpTrayMenu(platform_, *main, &main->definition().menuEntries.at(TrayMenuEntry));
  } else if (event == TrayEvent::LeftClick) {
    if (main->isVisible()) {
      main->setVisible(false);
    } else {
      // Shown first: centring moves only a visible window.
      main->setVisible(true);
      main->setPosition(WindowPosition::Centred);
    }
  }
}

void ProgramHandlers::onSiteSelected() { openUrl(platform_.handOff, texts::HomeSiteUrl); }

void ProgramHandlers::onShowSelected() {
  window()->setVisible(true);
  window()->setPosition(WindowPosition::Centred);
}

void ProgramHandlers::onHideSelected() { window()->setVisible(false); }

void ProgramHandlers::onExitSelected() { window()->requestDestroy(); }

}  // namespace zorvik
