#pragma once
// The checks made before the one WebEngine starts: whether its sandbox can start here
// (sandbox_trial.h, runtime_folder.h) and whether its folders can be used (storage_folder.h). Where
// something cannot be used the engine runs with less rather than the program not at all, and
// standard error says so once per problem, each a line starting with "zorvik: ".
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/sandbox_trial.h"
#include "platform/gtk/desktop/web/web_engine.h"

namespace zorvik::gtk {

struct EngineSetup {
  WebStorageFolders folders;
  bool sandboxed = true;
  std::vector<std::string> notices;  // what is left out and why, one line each
};

// Waits for `trial`; checks the session's `runtimeFolder` (runtime_folder.h) and checks (and
// makes when missing) the folders of `wanted`.
EngineSetup checkedEngineSetup(SandboxTrial& trial, const WebStorageFolders& wanted,
                               const std::string& runtimeFolder);

// Writes each notice to standard error.
void tellNotices(const EngineSetup& setup);

}  // namespace zorvik::gtk
