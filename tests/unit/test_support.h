#pragma once
// Shared set-up for the unit tests: the real program logic on the recording fake.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_shell.h"
#include "fake_platform.h"
#include "services/fatal_report.h"
#include "services/texts.h"
#include "ui/main_window.h"

namespace zorvik::test {

using fake::hex;

struct Program {
  explicit Program(ProgramData data = {}) : shell(fake.platform(), std::move(data)) {}

  fake::FakePlatform fake;
  AppShell shell;

  // Start-up up to and including the loaded window, without the event loop.
  void start() {
    shell.prepareProcess();
    shell.programStartStep();
    shell.loadStartWindow(MainWindowId);
  }
  MainWindow& window() { return *shell.mainWindow(); }
  WindowHandle handle() { return shell.mainWindow()->handle(); }
  // Runs `action` and returns the fatal exit code it caused; fails the test when it did not end.
  template <typename Action>
  std::uint32_t exitCodeOf(Action action) {
    try {
      action();
    } catch (const fake::ProcessExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "the process did not end";
    return 0;
  }
};

// The program's data with MainWindow's definition replaced by the program's own changed by
// `change`, and none of the program's handlers bound: only what `change` binds runs.
inline ProgramData withMainDefinition(std::function<void(WindowDefinition&)> change) {
  ProgramData data;
  data.readDefinitions = [change = std::move(change)](auto& table) {
    WindowDefinitionEntry entry;
    entry.definition = mainWindowDefinition();
    change(entry.definition);
    table.emplace(MainWindowId, std::move(entry));
    return true;
  };
  return data;
}

// The log lines that start with one of `prefixes`, in order.
inline std::vector<std::string> only(const std::vector<std::string>& log,
                                     const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& line : log) {
    for (const std::string& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

// The tray menu's rows as main_menu.def lists them, in the form the tray is told them and the
// pop-up shows them: the expected rows of every test but the one that pins them.
inline std::vector<MenuRow> definedTrayRows() {
  std::vector<MenuRow> rows;
#define ZMENU_COMMAND(entry, caption, handler) \
  rows.push_back({win::MfString, MenuCommandBase + entry, texts::caption, {}});
#define ZMENU_SEPARATOR(entry, caption) \
  rows.push_back({win::MfSeparator, MenuCommandBase + entry, "", {}});
#include "ui/main_menu.def"
#undef ZMENU_COMMAND
#undef ZMENU_SEPARATOR
  return rows;
}

// The AppendMenuA calls that put `rows` into the pop-up `popup`, as the fake logs them.
inline std::vector<std::string> appendCalls(const std::string& popup,
                                            const std::vector<MenuRow>& rows) {
  std::vector<std::string> calls;
  for (const MenuRow& row : rows) {
    calls.push_back("AppendMenuA(" + popup + "," + hex(row.flags) + "," + hex(row.command) + "," +
                    row.text + ")");
  }
  return calls;
}

}  // namespace zorvik::test
