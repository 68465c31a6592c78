// The look at the site's databases before the engine opens them, without a display: which files
// are sound, damaged or unusable, how a damaged one is set aside (with its journal files, never
// replacing anything), and what the program then does with its folders.
#include "platform/gtk/desktop/web/site_stores.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/sqlite_store.h"
#include "scratch_folder.h"

namespace zorvik::gtk {
namespace {

// 2026-12-13 10:15:00 UTC; the tests run with the local time zone set to UTC.
constexpr std::time_t When = 1797156900;
constexpr const char* Stamp = "20261213-101500";

class SiteStoresTest : public ScratchFolder {
 protected:
  void SetUp() override {
    // The set-aside names carry the local time: fixed here so the expected names are known.
    setenv("TZ", "UTC0", 1);
    tzset();
    ScratchFolder::SetUp();
  }

  // A real database with `rows` rows of a kilobyte each, made by SQLite, at `name`.
  std::string database(const std::string& name, int rows = 1) const {
    const std::string at = path(name);
    std::filesystem::create_directories(std::filesystem::path(at).parent_path());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE t (v TEXT); CREATE INDEX i ON t (v);";
    for (int row = 0; row < rows; ++row) sql += "INSERT INTO t VALUES (printf('%.1000c', 'x'));";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return at;
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
};

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

std::string headerThenNoise() {
  std::string bytes("SQLite format 3\0", 16);
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

TEST_F(SiteStoresTest, TellsSoundDamagedAndUnusableApart) {
  const std::string sound = database("sound.sqlite");
  const std::string truncated = database("truncated.sqlite", 20);
  truncate(truncated.c_str(), 8192);
  // A table page's cell pointing far past the end: SQLite opens the file and the check reports.
  const std::string garbled = database("garbled.sqlite", 40);
  {
    std::fstream pages(garbled, std::ios::in | std::ios::out | std::ios::binary);
    pages.seekp(4096 * 3);
    pages << '\x0d' << std::string(100, '\xff');
  }
  mkdir(path("a-folder").c_str(), 0700);
  struct Case {
    std::string path;
    StoreState state;
    std::string reason;
  } cases[] = {
      {path("missing.sqlite"), StoreState::Absent, ""},
      {sound, StoreState::Sound, ""},
      {file("noise.sqlite", headerThenNoise()), StoreState::Damaged, "file is not a database"},
      {truncated, StoreState::Damaged, "database disk image is malformed"},
      {garbled, StoreState::Damaged, "invalid page number"},
      {file("empty.sqlite", ""), StoreState::Damaged, "the file is empty"},
      {file("short.sqlite", "SQLite format 3"), StoreState::Damaged,
       "the file is shorter than a database header"},
      {path("a-folder"), StoreState::Unusable, "is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = exists(c.path) ? contentOf(c.path) : "";
    const StoreLook look = lookAtStore(c.path);
    EXPECT_EQ(look.state, c.state);
    EXPECT_NE(look.reason.find(c.reason), std::string::npos) << look.reason;
    if (c.state != StoreState::Unusable && c.state != StoreState::Absent) {
      EXPECT_EQ(contentOf(c.path), before) << "the look writes nothing";
    }
  }
}

TEST_F(SiteStoresTest, ADatabaseAnotherCopyIsWritingIsSound) {
  const std::string at = database("busy.sqlite");
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(at.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO t VALUES ('more');", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(lookAtStore(at).state, StoreState::Sound);
  sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

TEST_F(SiteStoresTest, SetsADamagedFileAsideWithItsJournalsAndReplacesNothing) {
  const std::string damaged = file("cookies.sqlite", headerThenNoise());
  file("cookies.sqlite-journal", "journal");
  file("cookies.sqlite-wal", "log");
  std::string error;
  const std::string aside = setStoreAside(damaged, When, error);
  EXPECT_EQ(aside, damaged + ".damaged-" + Stamp) << error;
  EXPECT_EQ(contentOf(aside), headerThenNoise());
  EXPECT_EQ(contentOf(aside + "-journal"), "journal");
  EXPECT_EQ(contentOf(aside + "-wal"), "log");
  EXPECT_FALSE(exists(aside + "-shm"));
  EXPECT_FALSE(exists(damaged) || exists(damaged + "-journal") || exists(damaged + "-wal"));

  // Damaged again within the same second: a name of its own, the first one kept.
  file("cookies.sqlite", "again");
  const std::string second = setStoreAside(damaged, When, error);
  EXPECT_EQ(second, damaged + ".damaged-" + Stamp + "-2") << error;
  EXPECT_EQ(contentOf(second), "again");
  EXPECT_EQ(contentOf(aside), headerThenNoise());
}

TEST_F(SiteStoresTest, DamagedStoresAreSetAsideAndTheFoldersKept) {
  const WebStorageFolders folders{path("data"), path("cache")};
  mkdir(folders.data.c_str(), 0700);
  mkdir(folders.cache.c_str(), 0700);
  const std::string cookies = file("data/cookies.sqlite", headerThenNoise());
  const std::string indexedDb =
      database("data/databases/indexeddb/v1/http_site_0/ABC/IndexedDB.sqlite3");
  const std::string damagedIndexedDb =
      file("data/databases/indexeddb/v1/http_site_0/DEF/IndexedDB.sqlite3", headerThenNoise());
  const std::string rules = file("cache/hsts-storage.sqlite", "");
  std::vector<std::string> notices;
  const WebStorageFolders checked = checkedSiteStores(folders, When, notices);
  EXPECT_EQ(checked.data, folders.data);
  EXPECT_EQ(checked.cache, folders.cache);
  const std::string stamp = std::string(".damaged-") + Stamp;
  ASSERT_EQ(notices.size(), 3u);
  for (const std::string& set : {cookies, damagedIndexedDb, rules}) {
    SCOPED_TRACE(set);
    EXPECT_FALSE(exists(set));
    EXPECT_TRUE(exists(set + stamp));
  }
  EXPECT_NE(notices[0].find(cookies + " (file is not a database) is now cookies.sqlite" + stamp),
            std::string::npos)
      << notices[0];
  EXPECT_NE(notices[0].find("login"), std::string::npos) << notices[0];
  EXPECT_NE(notices[1].find(damagedIndexedDb), std::string::npos) << notices[1];
  EXPECT_NE(notices[2].find(rules + " (the file is empty)"), std::string::npos) << notices[2];
  EXPECT_TRUE(exists(indexedDb)) << "a sound database stays";
}

TEST_F(SiteStoresTest, AStoreThatCannotBeUsedKeepsTheStateInMemoryAndStays) {
  const WebStorageFolders folders{path("data"), path("cache")};
  mkdir(folders.data.c_str(), 0700);
  mkdir(path("data/cookies.sqlite").c_str(), 0700);
  std::vector<std::string> notices;
  const WebStorageFolders checked = checkedSiteStores(folders, When, notices);
  EXPECT_EQ(checked.data, "");
  EXPECT_EQ(checked.cache, folders.cache);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("kept in memory"), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find(path("data/cookies.sqlite") + " is not a file"), std::string::npos)
      << notices[0];
  EXPECT_TRUE(g_file_test(path("data/cookies.sqlite").c_str(), G_FILE_TEST_IS_DIR));
}

TEST_F(SiteStoresTest, NothingIsLookedAtWhenTheStateIsInMemoryAlready) {
  file("cookies.sqlite", headerThenNoise());
  std::vector<std::string> notices;
  const WebStorageFolders checked = checkedSiteStores({"", root_}, When, notices);
  EXPECT_EQ(checked.data, "");
  EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace zorvik::gtk
