#pragma once
// Whether WebKit's sandbox can use the user's folders it binds entries from: fonts and their
// settings from HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME, sockets from the
// session's XDG_RUNTIME_DIR. bubblewrap skips an entry that is missing, but fails, ending the
// program through WebKit, when such a folder stands and cannot be entered: for example after
// `su` to another user, which keeps the first user's private XDG_RUNTIME_DIR. The folders are the
// user's and the session's: the check only looks.
#include <string>
#include <vector>

namespace zorvik::gtk {

struct NamedFolder {
  std::string name;  // how the user knows it, e.g. "XDG_RUNTIME_DIR"
  std::string path;
};

// This process's folders of that kind, as GLib (and so WebKit) finds them.
std::vector<NamedFolder> sandboxSourceFolders();

// Empty when `path` is missing or a folder this process can enter; otherwise what is wrong.
std::string sandboxSourceProblem(const std::string& path);

}  // namespace zorvik::gtk
