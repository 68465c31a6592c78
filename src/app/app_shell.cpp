#include "app/app_shell.h"

#include <cstdlib>
#include <vector>

#include "app/program_handlers.h"
#include "services/program_directory.h"
#include "ui/main_window.h"

namespace zorvik {

AppShell::AppShell(Platform& platform, ProgramData data)
    : platform_(platform),
      data_(std::move(data)),
      textMemory_(platform.process, *this),
      externalCommands_(platform.library, *this),
      icons_(platform.window) {}

AppShell::~AppShell() = default;

std::uint32_t AppShell::runProgram() {
  prepareProcess();
  programStartStep();
  registerEndStep();
  loadStartWindow(MainWindowId);
  const std::uint32_t code = runEventLoop();
  tearDown();
  return code;
}

void AppShell::prepareProcess() {
  if (!oleInitialised_) {
    platform_.process.oleInitialize();
    oleInitialised_ = true;
  }
  ProcessPort& process = platform_.process;
  if (executableDirectory(
          process.moduleFileName(),
          [&process](std::uint8_t byte) { return process.isDbcsLeadByte(byte); },
          programDirectory_)) {
    // The directory itself stays the prefix of library paths ("C:" + "\\" + file).
    process.setCurrentDirectory(currentDirectoryFor(programDirectory_));
  }
  guiThreadId_ = process.currentThreadId();
  std::vector<ConstantRange> constantRanges;
  if (data_.constantData.begin != data_.constantData.end) {
    constantRanges.push_back(data_.constantData);
  }
  textMemory_.setConstantRanges(std::move(constantRanges));
  externalCommands_.prepare(programDirectory_);
  if (!readWindowDefinitions()) reportFatalError(texts::LoadTemplatesFailed, 0);
}

bool AppShell::readWindowDefinitions() {
  windowDefinitions_.clear();
  if (data_.readDefinitions) return data_.readDefinitions(windowDefinitions_);
  handlers_ = std::make_unique<ProgramHandlers>(platform_, *this, textMemory_, externalCommands_,
                                                [this] { return mainWindow(); });
  WindowDefinitionEntry entry;
  entry.definition = mainWindowDefinition();
  handlers_->bind(entry.definition);
  windowDefinitions_.emplace(MainWindowId, std::move(entry));
  return true;
}

void AppShell::programStartStep() {}

void AppShell::registerEndStep() {
  if (data_.endStep) {
    endStep_ = data_.endStep;
  } else {
    endStep_ = [this] { programEndStep(); };
  }
}

void AppShell::programEndStep() {}

void AppShell::loadStartWindow(std::uint32_t windowId) {
  const auto found = windowDefinitions_.find(windowId);
  if (found == windowDefinitions_.end()) reportFatalError(texts::LoadStartWindowFailed, 0);
  WindowDefinitionEntry& entry = found->second;
  entry.window = std::make_unique<MainWindow>(platform_, icons_, entry.definition,
                                              [this, &entry](MainWindow* live) {
                                                entry.live = live;
                                                if (live == nullptr) onProgramWindowGone();
                                              });
  if (!entry.window->loadWindow()) reportFatalError(texts::LoadStartWindowFailed, 0);
}

std::uint32_t AppShell::runEventLoop() {
  loopEntered_ = true;
  if (!anyProgramWindowAlive()) return 0;
  MessageLoopPort& loop = platform_.loop;
  Message message;
  for (;;) {
    // The program has no idle work, so idle processing ends at once and the loop waits.
    (void)loop.peekMessage();
    const GetMessageResult result = loop.getMessage(message);
    if (result == GetMessageResult::Quit) return static_cast<std::uint32_t>(message.wParam);
    // A failed wait brought no message, and `message` still holds the previous turn's: nothing is
    // dispatched, and the loop waits again. Waiting again keeps the program's only way out (its
    // window's destruction posting the quit request) open; ending here would leave the window
    // and the tray icon behind without their clean-up.
    if (result == GetMessageResult::Failed) continue;
    if (!preTranslateMessage(message)) {
      loop.translateMessage(message);
      loop.dispatchMessage(message);
    }
  }
}

bool AppShell::preTranslateMessage(const Message& message) {
  // Offer the message to its window and each ancestor up to the top level. Of these only program
  // windows take anything (their keyboard settings); the browser's own windows never do.
  WindowPort& windows = platform_.window;
  for (WindowHandle window = message.window; window != 0; window = windows.parentOf(window)) {
    for (auto& [id, entry] : windowDefinitions_) {
      if (entry.live != nullptr && entry.live->handle() == window &&
          entry.live->preTranslateMessage(message)) {
        return true;
      }
    }
  }
  return false;
}

bool AppShell::anyProgramWindowAlive() {
  for (auto& [id, entry] : windowDefinitions_) {
    if (entry.live != nullptr && platform_.window.isWindow(entry.live->handle())) return true;
  }
  return false;
}

void AppShell::onProgramWindowGone() {
  if (!anyProgramWindowAlive() && loopEntered_) platform_.loop.postQuitMessage(0);
}

MainWindow* AppShell::mainWindow() {
  const auto found = windowDefinitions_.find(MainWindowId);
  return found == windowDefinitions_.end() ? nullptr : found->second.live;
}

void AppShell::tearDown() {
  if (endStep_) {
    auto step = std::move(endStep_);
    endStep_ = nullptr;
    step();
  }
  externalCommands_.releaseAll();
  icons_.release();
  if (oleInitialised_) {
    platform_.process.oleUninitialize();
    oleInitialised_ = false;
  }
}

void AppShell::endProgram(std::uint32_t code) {
  tearDown();
  platform_.process.exitProcess(code);
  std::abort();  // exitProcess does not return; this only tells the compiler so
}

void AppShell::endWithReport(const char* message, std::int32_t code) {
  const std::string report = buildFatalReport(message, code);
  platform_.process.messageBox(0, report.c_str(), texts::FatalTitle, win::MbOk | win::MbIconError);
  endStep_ = nullptr;
  endProgram(0xFFFFFFFFu);
}

}  // namespace zorvik
