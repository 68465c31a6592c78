#include "platform/gtk/desktop/web/engine_checks.h"

#include <cstdio>

#include "platform/gtk/desktop/web/runtime_folder.h"
#include "platform/gtk/desktop/web/storage_folder.h"

namespace zorvik::gtk {

namespace {

std::string runtimeFolderBlocker(const std::string& runtimeFolder) {
  const std::string problem = runtimeFolderProblem(runtimeFolder);
  if (problem.empty()) return {};
  return "the runtime folder " + runtimeFolder + " (XDG_RUNTIME_DIR) " + problem +
         "; an XDG_RUNTIME_DIR of this user's own, as a login session sets it, enables it";
}

}  // namespace

EngineSetup checkedEngineSetup(SandboxTrial& trial, const WebStorageFolders& wanted,
                               const std::string& runtimeFolder) {
  EngineSetup setup;
  std::string blocker = trial.blocker();
  if (blocker.empty()) blocker = runtimeFolderBlocker(runtimeFolder);
  if (!blocker.empty()) {
    setup.sandboxed = false;
    setup.notices.push_back("the web page runs without WebKit's sandbox this run: " + blocker);
  }
  setup.folders = usableStorageFolders(wanted, setup.notices);
  return setup;
}

void tellNotices(const EngineSetup& setup) {
  for (const std::string& notice : setup.notices) {
    std::fprintf(stderr, "zorvik: %s\n", notice.c_str());
  }
}

}  // namespace zorvik::gtk
