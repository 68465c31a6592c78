#pragma once
// The program's own logic: the handlers that MainWindow's definition binds to its created event,
// its tray event and the selected events of the tray menu's entries.
#include <functional>
#include <utility>

#include "platform/platform.h"
#include "services/external_command_table.h"
#include "services/fatal_report.h"
#include "services/text_memory.h"
#include "ui/tray_event.h"
#include "ui/window_definition.h"

namespace zorvik {

class MainWindow;

class ProgramHandlers {
 public:
  // The live MainWindow the handlers act on; never null while a handler of it runs.
  using WindowLookup = std::function<MainWindow*()>;

  // The services are the owner's and outlive the handlers.
  ProgramHandlers(Platform& platform, FatalReport& fatal, TextMemory& memory,
                  ExternalCommandTable& commands, WindowLookup window)
      : platform_(platform),
        fatal_(fatal),
        memory_(memory),
        commands_(commands),
        window_(std::move(window)) {}

  // Binds the handlers to the events of MainWindow's definition.
  void bind(WindowDefinition& definition);

  void onCreated();
  void onTrayEvent(TrayEvent event);
  void onSiteSelected();
  void onShowSelected();
  void onHideSelected();
  void onExitSelected();

 private:
  MainWindow* window() { return window_(); }

  Platform& platform_;
  FatalReport& fatal_;
  TextMemory& memory_;
  ExternalCommandTable& commands_;
  WindowLookup window_;
};

}  // namespace zorvik
