#pragma once
// One of the site's SQLite databases, looked at before the engine opens it. The engine keeps
// using a damaged database for good: libsoup's cookie and HTTPS-rule stores then keep nothing,
// and WebKit's IndexedDB refuses every open of the page's database. A damaged file moved aside
// lets the engine start a fresh one at the same path, and keeps the user's bytes. The look
// removes nothing and writes nothing of its own: it opens the database the way the engine would
// (read and write, so that SQLite rolls back what a killed writer left half done, as the engine's
// own opening would), reads it, and leaves a write-ahead log where it is.
#include <ctime>
#include <string>

namespace zorvik::gtk {

enum class StoreState {
  Absent,     // nothing there to look at: the engine makes the database when it needs it
  Sound,      // opens and passes SQLite's quick check
  Unchecked,  // could not be checked for a passing reason (another copy of the program holds
              // it, an I/O error): left to the engine as it is
  Damaged,    // not a SQLite database, or one that fails the check
  Unusable,   // this user cannot read and write it (its mode, another owner), or not a file
};

struct StoreLook {
  StoreState state = StoreState::Absent;
  std::string reason;  // why it is not sound, in SQLite's or the system's words
};

// Looks at the database at `path`; waits a few seconds for a copy of the program writing it.
StoreLook lookAtStore(const std::string& path);

// Renames the database at `path`, with its -journal, -wal and -shm files, in its own folder to
// `path` + ".damaged-" + the local time `when` as YYYYMMDD-HHMMSS (with "-2", "-3"... when that
// name is taken: nothing is ever replaced). Returns the database's new path, or an empty string
// with `error` set when it could not be moved.
std::string setStoreAside(const std::string& path, std::time_t when, std::string& error);

}  // namespace zorvik::gtk
