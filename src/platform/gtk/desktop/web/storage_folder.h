#pragma once
// Whether the site's state can be kept in the program's folders, checked before the engine is
// made. WebKit's sandbox binds a folder inside the data folder into the web process, and when
// that folder cannot be made (the data folder owned by root after one `sudo zorvik`, a file at
// its path) bubblewrap fails and WebKit ends the program. The checks never change or remove what
// stands at a path: it is the user's.
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/web_engine.h"

namespace zorvik::gtk {

// Empty when `path` is a folder this process can read and write, made (with its parents, mode
// 0700, as WebKit makes them) when missing; otherwise what is wrong with it, for example
// "is not a folder".
std::string storageFolderProblem(const std::string& path);

// `wanted` with the data folder taken out (emptied) when it cannot be used, which keeps the
// site's state in memory for the run. A cache folder that cannot be used stays: WebKit then
// keeps no disk cache. One line for standard error per unusable folder is added to `notices`.
WebStorageFolders usableStorageFolders(const WebStorageFolders& wanted,
                                       std::vector<std::string>& notices);

}  // namespace zorvik::gtk
