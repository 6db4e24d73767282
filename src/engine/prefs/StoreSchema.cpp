/*
 * Compares the prefs table in an open database with the one layout this code knows, and builds the
 * URI for an immutable open. The table check runs in two stages: the schema entry must be a table
 * declared WITHOUT ROWID, then its columns are matched in order against a fixed list. The first
 * difference ends the check and supplies the detail text. The shape means something only when the
 * returned code is SQLITE_OK.
 */
#include "engine/prefs/StoreSchema.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine::prefs_file {
namespace {

// pk is the column's 1-based place in the primary key, 0 when it is outside it.
struct Column {
    std::string_view name, type;
    int notNull, pk;
};

// What PRAGMA table_xinfo reports for the table of kCreateTable.
constexpr Column kColumns[] = {
    {"ns", "TEXT", 1, 1},
    {"key", "TEXT", 1, 2},
    {"type", "INTEGER", 1, 0},
    {"value", "", 0, 0},
};

// The view points into SQLite's memory, so it must be used before the next step or finalize. NULL
// gives an empty view.
std::string_view Text(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string_view{};
}

// Only the text is upper-cased, so the suffix must be passed in capitals.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.size() < suffix.size()) return false;
    text = text.substr(text.size() - suffix.size());
    return std::equal(text.begin(), text.end(), suffix.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

int InspectTable(sqlite3* db, TableShape& shape, std::string& detail) {
    shape = TableShape::Missing;
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_schema WHERE name = 'prefs'", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        shape = TableShape::Known;
        if (Text(st, 0) != "table") {
            shape = TableShape::Unknown;
            detail = fmt::format("prefs is a {}", Text(st, 0));
        } else if (!EndsWithNoCase(Text(st, 1), "WITHOUT ROWID")) {
            shape = TableShape::Unknown;
            detail = "the table has another layout";
        }
    }
    sqlite3_finalize(st);
    // No row leaves the shape Missing, which is a success.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    if (shape != TableShape::Known) return SQLITE_OK;

    // Column by column: a renamed, retyped or added column is another version's table.
    if ((rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_xinfo('prefs')",
                                 -1, &st, nullptr)) != SQLITE_OK)
        return rc;
    size_t count = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const size_t at = count++;
        // Keeps the index inside kColumns: a fifth row stops here with at = 4.
        if (at >= std::size(kColumns)) {
            shape = TableShape::Unknown;
            detail = fmt::format("it has a column {:?} this version does not know", Text(st, 0));
            break;
        }
        const Column& want = kColumns[at];
        if (Text(st, 0) != want.name || Text(st, 1) != want.type ||
            sqlite3_column_int(st, 2) != want.notNull || sqlite3_column_int(st, 3) != want.pk) {
            shape = TableShape::Unknown;
            detail = fmt::format("its column {} is {:?} {:?}, not {:?} {:?}", at + 1, Text(st, 0),
                                 Text(st, 1), want.name, want.type);
            break;
        }
    }
    sqlite3_finalize(st);
    // SQLITE_ROW is accepted because a mismatch breaks out of the loop early.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    // Catches a table that ends early: three matching columns give count 3, not 4.
    if (shape == TableShape::Known && count != std::size(kColumns)) {
        shape = TableShape::Unknown;
        detail = fmt::format("it has {} columns, not {}", count, std::size(kColumns));
    }
    return SQLITE_OK;
}

std::string ImmutableUri(const std::string& absolutePath) {
    std::string uri = "file:";
    // Unsigned bytes keep each escape at two digits; "/a b?" becomes "file:/a%20b%3F?immutable=1",
    // so a question mark in the path cannot start the query.
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

}  // namespace engine::prefs_file
