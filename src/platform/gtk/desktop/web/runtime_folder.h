#pragma once
// Whether WebKit's sandbox can use the session's runtime folder (XDG_RUNTIME_DIR). It binds
// sockets from there into the sandbox, and bubblewrap fails, ending the program through WebKit,
// when that folder stands but cannot be entered: for example after `su` to another user, which
// keeps the first user's private XDG_RUNTIME_DIR. A missing one WebKit copes with. The folder is
// the session's: the check only looks.
#include <string>

namespace zorvik::gtk {

// Empty when `path` is missing or a folder this process can enter; otherwise what is wrong.
std::string runtimeFolderProblem(const std::string& path);

}  // namespace zorvik::gtk
