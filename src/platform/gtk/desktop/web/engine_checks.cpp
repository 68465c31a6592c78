/*
 * Decides whether WebKit's sandbox can start: the trial's blocker wins, otherwise the first
 * failing source folder, and any blocker becomes one notice that tellNotices later prints.
 */
#include "platform/gtk/desktop/web/engine_checks.h"

#include <cstdio>

namespace zorvik::gtk {

namespace {

// Only the first failing folder is reported; the result is empty when all pass or none are given.
std::string sourceFolderBlocker(const std::vector<NamedFolder>& folders) {
  for (const NamedFolder& folder : folders) {
    const std::string problem = sandboxSourceProblem(folder.path);
    if (problem.empty()) continue;
    return folder.name + " (" + folder.path + ") " + problem +
           ", and the sandbox binds folders from it; a folder of this user's own there (as a "
           "login session sets it) enables it";
  }
  return {};
}

}  // namespace

bool sandboxCanStart(SandboxTrial& trial, const std::vector<NamedFolder>& sources,
                     std::vector<std::string>& notices) {
  std::string blocker = trial.blocker();
  // Folders are checked only when the trial found nothing, so one call adds at most one notice.
  if (blocker.empty()) blocker = sourceFolderBlocker(sources);
  if (blocker.empty()) return true;
  notices.push_back("the web page runs without WebKit's sandbox this run: " + blocker);
  return false;
}

void tellNotices(const std::vector<std::string>& notices) {
  for (const std::string& notice : notices) std::fprintf(stderr, "zorvik: %s\n", notice.c_str());
}

}  // namespace zorvik::gtk
