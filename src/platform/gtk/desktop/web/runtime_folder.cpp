/*
 * Classifies a path with stat() and access(): a missing path means no problem, while any other
 * stat failure, a non-folder, or a folder without search permission yields a short reason.
 */
#include "platform/gtk/desktop/web/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvik::gtk {

std::string runtimeFolderProblem(const std::string& path) {
  struct stat found {};
  if (stat(path.c_str(), &found) != 0) {
    if (errno == ENOENT) return {};
    return std::string("cannot be read (") + std::strerror(errno) + ")";
  }
  if (!S_ISDIR(found.st_mode)) return "is not a folder";
  if (access(path.c_str(), X_OK) != 0) {
    return std::string("cannot be entered (") + std::strerror(errno) + ")";
  }
  return {};
}

}  // namespace zorvik::gtk
