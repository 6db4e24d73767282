#pragma once
// Stores damaged the way real ones are, for the store's tests.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace engine::prefs_test {

inline void ExecOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Rows written in descending key order under a table that declares ascending keys: the file passes
// SQLite's quick check, yet a lookup by key misses rows that a scan returns.
inline void WriteOutOfKeyOrder(const std::string& path) {
    ExecOn(path,
           "PRAGMA journal_mode = WAL;"
           "CREATE TABLE prefs(ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
           " PRIMARY KEY (ns DESC, key DESC)) WITHOUT ROWID;");
    // The values, then the declared order turned back to ascending.
    std::string sql =
        "BEGIN; INSERT INTO prefs VALUES ('player','Gold',0,500), ('player','LevelProgression',0,5),"
        " ('player','Boxer',2,'True'), ('shared','PrivacyPolicy',0,1)";
    for (int i = 0; i < 40; ++i) sql += fmt::format(", ('player','Stat{:02}',0,{})", i, i);
    sql +=
        "; COMMIT; PRAGMA writable_schema = ON;"
        " UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs( ns TEXT NOT NULL, key TEXT NOT NULL, type "
        "INTEGER NOT NULL, value, PRIMARY KEY (ns, key)) WITHOUT ROWID' WHERE name = 'prefs';"
        " PRAGMA writable_schema = OFF;";
    ExecOn(path, sql.c_str());
}

}  // namespace engine::prefs_test
