#include "platform/gtk/desktop/web/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zorvik::gtk {

namespace {

// A SQLite database starts with a 100-byte header; anything shorter holds no database.
constexpr off_t SqliteHeaderSize = 100;
// A second copy of the program may be writing the database; SQLite waits this long for its lock.
constexpr int BusyWaitMilliseconds = 5000;
// The files SQLite keeps beside a database while it writes; a stale one beside a fresh database
// would be taken for that database's own, so they move with it.
constexpr const char* Companions[] = {"-journal", "-wal", "-shm"};

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;  // closed when it goes

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

std::string systemError(const char* what) { return std::string(what) + std::strerror(errno) + ")"; }

// What a failed SQLite call says of the file.
StoreLook lookOfResult(int result, sqlite3* db) {
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
  switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return {StoreState::Damaged, message};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return {StoreState::Unusable, "cannot be opened (" + message + ")"};
    default:
      return {StoreState::Unchecked, message};
  }
}

// The first problem of a check's report, which may run to many lines: "*** in database main ***",
// then one line per problem.
std::string firstProblem(const std::string& report) {
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = std::min(report.find('\n', start), report.size());
    if (report.compare(start, 3, "***") != 0) return report.substr(start, end - start);
    start = end + 1;
  }
  return report;
}

std::string stampOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// Moves `from` to `to` unless something is at `to` already.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without the no-replace rename: look first.
  struct stat taken {};
  if (lstat(to.c_str(), &taken) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

StoreLook lookAtStore(const std::string& path) {
  struct stat found {};
  // Whatever keeps the path from being looked at (no file, a folder on the way that is a file or
  // cannot be entered) keeps the engine from it too; the folder checks tell of the folders.
  if (stat(path.c_str(), &found) != 0) return {StoreState::Absent, {}};
  if (!S_ISREG(found.st_mode)) return {StoreState::Unusable, "is not a file"};
  if (access(path.c_str(), R_OK | W_OK) != 0) {
    return {StoreState::Unusable, systemError("cannot be read and written (")};
  }
  if (found.st_size < SqliteHeaderSize) {
    // SQLite would take it for a new, empty database, but a database once written is never
    // shorter than its header: what it held is gone (a power cut before the data reached disk).
    return {StoreState::Damaged, found.st_size == 0 ? "the file is empty"
                                                    : "the file is shorter than a database header"};
  }
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
  const Database db(opened);
  if (result != SQLITE_OK) return lookOfResult(result, db.get());
  // Closing the last connection of a database with a write-ahead log (WebKit's) would move the
  // log into the file: that is left to the engine.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), BusyWaitMilliseconds);
  sqlite3_stmt* prepared = nullptr;
  int step = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &prepared, nullptr);
  const Statement check(prepared);
  if (step != SQLITE_OK) return lookOfResult(step, db.get());
  // One row "ok", or one row per problem found.
  std::string verdict;
  while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
    if (verdict.empty()) {
      const unsigned char* text = sqlite3_column_text(check.get(), 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  if (step != SQLITE_DONE) return lookOfResult(step, db.get());
  if (verdict != "ok") return {StoreState::Damaged, firstProblem(verdict)};
  return {StoreState::Sound, {}};
}

std::string setStoreAside(const std::string& path, std::time_t when, std::string& error) {
  const std::string base = path + ".damaged-" + stampOf(when);
  std::string aside;
  for (int attempt = 1; aside.empty(); ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (renameWithoutReplacing(path, name)) {
      aside = name;
    } else if (errno != EEXIST || attempt == 100) {
      error = std::strerror(errno);
      return {};
    }
  }
  for (const char* companion : Companions) {
    const std::string from = path + companion;
    struct stat found {};
    if (lstat(from.c_str(), &found) != 0) continue;
    if (!renameWithoutReplacing(from, aside + companion)) {
      error = std::string("its ") + companion + " file stays (" + std::strerror(errno) + ")";
      return {};
    }
  }
  return aside;
}

}  // namespace zorvik::gtk
