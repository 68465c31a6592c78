/*
 * Lists the folders GLib reports for HOME, the XDG data, config and cache homes and the runtime
 * folder, and checks one path with stat() and access(): a missing path means no problem, while a
 * non-folder or a folder without search permission gets a short reason.
 */
#include "platform/gtk/desktop/web/sandbox_folders.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvik::gtk {

std::vector<NamedFolder> sandboxSourceFolders() {
  return {{"HOME", g_get_home_dir()},
          {"XDG_DATA_HOME", g_get_user_data_dir()},
          {"XDG_CONFIG_HOME", g_get_user_config_dir()},
          {"XDG_CACHE_HOME", g_get_user_cache_dir()},
          {"XDG_RUNTIME_DIR", g_get_user_runtime_dir()}};
}

std::string sandboxSourceProblem(const std::string& path) {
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
