#pragma once
// AppShell runs the program from the start of the process to its end: it prepares the process,
// loads the start window, runs the one event loop and tears down what start-up acquired. It owns
// the services the components are handed (text memory, the external commands, the application
// icons) and is the fatal report: ending the process needs its tear-down. Exactly one per process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "services/application_icons.h"
#include "services/external_command_table.h"
#include "services/fatal_report.h"
#include "services/text_memory.h"
#include "services/texts.h"
#include "ui/window_definition.h"

namespace zorvik {

class MainWindow;
class ProgramHandlers;

// One entry of the window definition table: the fixed definition and its live window, if any.
struct WindowDefinitionEntry {
  WindowDefinition definition;
  // Owned here for the whole run; `live` is set while the platform window exists.
  std::unique_ptr<MainWindow> window;
  MainWindow* live = nullptr;
};

// The program's fixed data as AppShell reads it. Every member defaults to the program's own; a test
// gives other data to reach the paths the program's own never takes.
struct ProgramData {
  // The program's constant data, which the text memory never frees.
  ConstantRange constantData = programConstantData();
  // Fills the window definition table and answers whether it could be read. Unset: the program's
  // own MainWindow definition with the program's handlers bound.
  std::function<bool(std::map<std::uint32_t, WindowDefinitionEntry>&)> readDefinitions;
  // The end step registerEndStep registers. Unset: the program's own (empty) end step.
  std::function<void()> endStep;
};

class AppShell final : public FatalReport {
 public:
  explicit AppShell(Platform& platform, ProgramData data = {});
  ~AppShell();
  AppShell(const AppShell&) = delete;
  AppShell& operator=(const AppShell&) = delete;

  std::uint32_t runProgram();

  void prepareProcess();
  void programStartStep();
  void registerEndStep();
  void programEndStep();
  void loadStartWindow(std::uint32_t windowId);
  std::uint32_t runEventLoop();
  bool anyProgramWindowAlive();
  void onProgramWindowGone();
  void tearDown();
  [[noreturn]] void endProgram(std::uint32_t code);

  // The services, owned here for the whole run; the icons are released at tear-down.
  TextMemory& textMemory() { return textMemory_; }
  ExternalCommandTable& externalCommands() { return externalCommands_; }
  ApplicationIcons& applicationIcons() { return icons_; }
  const std::string& programDirectory() const { return programDirectory_; }
  MainWindow* mainWindow();  // the live MainWindow, or null
  std::map<std::uint32_t, WindowDefinitionEntry>& windowDefinitions() { return windowDefinitions_; }

  std::uint32_t guiThreadId() const { return guiThreadId_; }
  bool oleInitialised() const { return oleInitialised_; }
  bool loopEntered() const { return loopEntered_; }
  bool endStepRegistered() const { return static_cast<bool>(endStep_); }

 private:
  // The fatal report: the report box, then the end of the program without the end step.
  void endWithReport(const char* message, std::int32_t code) override;
  bool preTranslateMessage(const Message& message);
  bool readWindowDefinitions();

  Platform& platform_;
  std::uint32_t guiThreadId_ = 0;
  bool oleInitialised_ = false;
  bool loopEntered_ = false;
  std::function<void()> endStep_;  // registered, not yet run
  ProgramData data_;
  std::map<std::uint32_t, WindowDefinitionEntry> windowDefinitions_;
  TextMemory textMemory_;
  ExternalCommandTable externalCommands_;
  ApplicationIcons icons_;
  std::unique_ptr<ProgramHandlers> handlers_;
  std::string programDirectory_;
};

}  // namespace zorvik
