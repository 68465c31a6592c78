#include "platform/gtk/desktop/web/site_stores.h"

#include <filesystem>
#include <string_view>

#include "platform/gtk/desktop/web/sqlite_store.h"

namespace zorvik::gtk {

namespace {

struct SiteStore {
  std::string path;
  bool inDataFolder;      // without it, the login itself cannot be kept
  std::string_view lost;  // what the user loses with the damaged file
};

constexpr std::string_view CookiesLost = "the site's login must be made again";
constexpr std::string_view IndexedDbLost = "the page's offline data starts empty";
constexpr std::string_view HttpsRulesLost = "sites' HTTPS-only rules are learnt again";

// Every IndexedDB database WebKit keeps under the data folder, at
// databases/indexeddb/v1/<origin>/<database hash>/IndexedDB.sqlite3.
void addIndexedDbStores(const std::string& data, std::vector<SiteStore>& stores) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = fs::path(data) / "databases" / "indexeddb";
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (walk->path().filename() == "IndexedDB.sqlite3") {
      stores.push_back({walk->path().string(), true, IndexedDbLost});
    }
  }
}

std::string nameIn(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

WebStorageFolders checkedSiteStores(const WebStorageFolders& folders, std::time_t now,
                                    std::vector<std::string>& notices) {
  if (folders.data.empty()) return folders;
  std::vector<SiteStore> stores{{folders.data + "/cookies.sqlite", true, CookiesLost}};
  addIndexedDbStores(folders.data, stores);
  stores.push_back({folders.cache + "/hsts-storage.sqlite", false, HttpsRulesLost});
  for (const SiteStore& store : stores) {
    const StoreLook look = lookAtStore(store.path);
    std::string unusable;
    if (look.state == StoreState::Damaged) {
      std::string error;
      const std::string aside = setStoreAside(store.path, now, error);
      if (!aside.empty()) {
        notices.push_back("a damaged database was set aside: " + store.path + " (" + look.reason +
                          ") is now " + nameIn(aside) + " in the same folder, and " +
                          std::string(store.lost));
        continue;
      }
      unusable = "is damaged (" + look.reason + ") and cannot be set aside (" + error + ")";
    } else if (look.state == StoreState::Unusable) {
      unusable = look.reason;
    } else {
      continue;
    }
    if (!store.inDataFolder) {
      notices.push_back("sites' HTTPS-only rules are not kept this run: " + store.path + " " +
                        unusable);
      continue;
    }
    // As for a data folder that cannot be used (storage_folder.h): the file stays as it is.
    notices.push_back("the site's data is kept in memory for this run, so no login is kept: " +
                      store.path + " " + unusable);
    WebStorageFolders inMemory = folders;
    inMemory.data.clear();
    return inMemory;
  }
  return folders;
}

}  // namespace zorvik::gtk
