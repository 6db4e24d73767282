#pragma once
// The shape of the preference store's table, and the SQLite steps that do not depend on the
// store's values: recognising the table a file holds, and opening a file read-only whatever its
// journal mode.
#include <string>

struct sqlite3;

namespace engine::prefs_file {

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    " ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY (ns, key)) WITHOUT ROWID";

enum class TableShape {
    Missing,  // no table named prefs: this version creates it
    Known,    // exactly the table this version writes
    Unknown,  // another shape (a newer version's): read where possible, never written
};

// Reads the schema only. `detail` says what differs for an Unknown table; a read error is returned
// as an SQLite result code (SQLITE_OK otherwise).
int InspectTable(sqlite3* db, TableShape& shape, std::string& detail);

// A URI that opens `absolutePath` read-only as an immutable file: no lock, no -shm file, so that a
// write-ahead-log store opens in a folder where nothing can be created.
std::string ImmutableUri(const std::string& absolutePath);

}  // namespace engine::prefs_file
