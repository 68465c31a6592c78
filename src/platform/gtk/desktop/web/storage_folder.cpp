#include "platform/gtk/desktop/web/storage_folder.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvik::gtk {

namespace {

// The folder inside the data folder that WebKit binds into the sandboxed web process; it must
// exist before bubblewrap starts.
constexpr const char* SandboxedDataFolder = "mediakeys/v1";

}  // namespace

std::string storageFolderProblem(const std::string& path) {
  struct stat found {};
  if (stat(path.c_str(), &found) != 0) {
    if (g_mkdir_with_parents(path.c_str(), 0700) != 0) {
      return std::string("cannot be made (") + std::strerror(errno) + ")";
    }
  } else if (!S_ISDIR(found.st_mode)) {
    return "is not a folder";
  }
  if (access(path.c_str(), R_OK | W_OK | X_OK) != 0) {
    return std::string("is not writable (") + std::strerror(errno) + ")";
  }
  return {};
}

WebStorageFolders usableStorageFolders(const WebStorageFolders& wanted,
                                       std::vector<std::string>& notices) {
  WebStorageFolders usable = wanted;
  std::string problem = storageFolderProblem(wanted.data);
  std::string where = wanted.data;
  if (problem.empty()) {
    where = wanted.data + "/" + SandboxedDataFolder;
    problem = storageFolderProblem(where);
  }
  if (!problem.empty()) {
    // In memory, the site's state needs neither folder.
    usable.data.clear();
    notices.push_back("the site's data is kept in memory for this run, so no login is kept: " +
                      where + " " + problem);
    return usable;
  }
  // WebKit, given an unusable cache folder, keeps no disk cache and goes on (measured): the
  // sandbox does not bind this folder. So it stays as it is, and the user is told.
  problem = storageFolderProblem(wanted.cache);
  if (!problem.empty()) {
    notices.push_back("the site's files are not cached this run: " + wanted.cache + " " + problem);
  }
  return usable;
}

}  // namespace zorvik::gtk
