#pragma once
// The site's databases in its folders, looked at before the engine opens them (sqlite_store.h),
// each handled as what the engine does with it damaged requires. Measured with WebKitGTK 2.50
// and libsoup 3.2, a damaged file left where it is:
//   - cookies.sqlite (libsoup): no cookie is ever kept again, at every start;
//   - IndexedDB.sqlite3 (each of the page's IndexedDB databases, under databases/indexeddb):
//     every open of it fails ("Unable to open database file on disk"), at every start;
//   - hsts-storage.sqlite (libsoup, in the cache folder): no HTTPS-only rule is kept again.
// Those are set aside and the engine starts fresh ones. WebKit itself deals with its local
// storage (it replaces a damaged database with a new, empty one), with its HTTP cache records and
// their salt (a damaged record is fetched again and replaced) and with the data folder's salts.
#include <ctime>
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/web_engine.h"

namespace zorvik::gtk {

// `folders` (as usableStorageFolders gives them) with their damaged databases set aside, dated
// `now`, one line for standard error each added to `notices`. A database of the data folder the
// user cannot read and write is left where it is, and the data folder is taken out (emptied): the
// site's state is kept in memory for the run, as for a data folder that cannot be used.
WebStorageFolders checkedSiteStores(const WebStorageFolders& folders, std::time_t now,
                                    std::vector<std::string>& notices);

}  // namespace zorvik::gtk
