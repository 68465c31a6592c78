#include "platform/gtk/desktop/web/engine_checks.h"

#include <cstdio>

#include "platform/gtk/desktop/web/storage_folder.h"

namespace zorvik::gtk {

EngineSetup checkedEngineSetup(SandboxTrial& trial, const WebStorageFolders& wanted) {
  EngineSetup setup;
  const std::string& blocker = trial.blocker();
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
