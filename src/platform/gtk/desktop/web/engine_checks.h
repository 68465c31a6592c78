#pragma once
// The checks made before the one WebEngine starts its first web process: whether its sandbox can
// start here (sandbox_trial.h, sandbox_folders.h); the folder checks are storage_folder.h. Where
// something cannot be used the engine runs with less rather than the program not at all, and
// standard error says so once per problem, each a line starting with "zorvik: ".
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/sandbox_folders.h"
#include "platform/gtk/desktop/web/sandbox_trial.h"

namespace zorvik::gtk {

// Whether the web process may run in WebKit's sandbox: waits for `trial`, then checks the
// folders the sandbox binds from. When not, one line why and what would enable it is added to
// `notices`.
bool sandboxCanStart(SandboxTrial& trial, const std::vector<NamedFolder>& sources,
                     std::vector<std::string>& notices);

// Writes each notice to standard error.
void tellNotices(const std::vector<std::string>& notices);

}  // namespace zorvik::gtk
