/*
 * Keeps typed settings in memory and mirrors them to one SQLite table. Reads are answered from two
 * in-memory tables, one per namespace; changes mark entries dirty, and Tick or Save later sends
 * the dirty ones to the file in one transaction. Opening decides what becomes of the file: used as
 * it is, moved aside when damaged, rebuilt when its rows are out of order, or only read when it
 * cannot be written. In that last state db_ is null, and retryWrites_ says whether later saves try
 * the file again.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/StoreSchema.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type tags as written to the file, equal to the index in PreferenceStore::Value. Never renumber.
enum StoredType : int64_t { kInt = 0, kFloat = 1, kString = 2 };

// How long SQLite waits for another connection's lock before a call gives up as busy. A save runs
// on its caller's thread, so it can hold that thread up for about this long.
constexpr int kBusyTimeoutMs = 2000;

// There is no ORDER BY, because LoadAll checks the order in which the table itself yields its
// rows.
constexpr const char* kSelectAll = "SELECT ns, key, type, value FROM prefs";
constexpr const char* kLookup = "SELECT type, value FROM prefs WHERE ns = ?1 AND key = ?2";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(ns, key, type, value) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE ns = ?1 AND key = ?2";
constexpr const char* kDeleteNamespace = "DELETE FROM prefs WHERE ns = ?1";

// WritePending and Recover loop over this list: a namespace missing from it would be neither saved
// nor recovered.
constexpr PrefNamespace kNamespaces[] = {PrefNamespace::Player, PrefNamespace::Shared};

// These names are stored in each row. LoadAll compares against the same two words, so changing one
// here alone would make saved rows load as an unknown namespace.
const char* NamespaceName(PrefNamespace ns) {
    return ns == PrefNamespace::Player ? "player" : "shared";
}

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, which is SQLITE_CORRUPT. Without the mask such codes would count as plain failures
// and the file would not be set aside.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The view points into memory owned by the statement and holds only until its next step, reset or
// finalize, so callers that keep the text copy it. The length comes from SQLite, not from a
// terminator. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string_view{};
}

// SQLITE_STATIC means SQLite keeps the pointer without copying the text: it has to outlive the
// step, and the bindings are cleared afterwards.
int BindText(sqlite3_stmt* st, int index, std::string_view text) {
    // data() of an empty view may be null, which SQLite would bind as NULL.
    return sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Runs a statement for its first row; returns SQLITE_ROW, SQLITE_DONE or the error. The error
// message stays readable through sqlite3_errmsg.
int QueryFirst(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // When the prepare fails, st stays null, the step is skipped and finalizing null does nothing,
    // so the prepare's own error is returned.
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && firstColumn) *firstColumn = ColumnText(st, 0);
    sqlite3_finalize(st);
    return rc;
}

// Steps a write statement once and readies it for the next use.
int Run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A write yields no rows, so SQLITE_DONE is its success; it becomes SQLITE_OK to let callers
    // test binds and steps alike.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Gives date, T, time and Z, 16 characters in all, which fits the buffer. It has no colons, so it
// can be part of a file name on any common file system.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

// An empty path makes a store that lives in memory only: nothing is opened, and Save merely clears
// the pending marks.
PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Open();
}

PreferenceStore::~PreferenceStore() {
    Save();
    // After SaveForExit the caller already has this message, so it is not logged a second time.
    if (dirty_ && !path_.empty() && !exitReported_)
        Log::Error("prefs: progress since the last save was not stored ({})", unsavedWhy_);
    CloseDatabase();
}

// --- Opening -------------------------------------------------------------------------------

void PreferenceStore::Open() {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    // A bare file name has an empty parent, meaning the current folder, and needs nothing created.
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            unsavedWhy_ = fmt::format("the folder {} cannot be created: {}", parent.string(), ec.message());
            Log::Error("prefs: {}; progress will not be saved this session", unsavedWhy_);
            return;
        }
    }
    // Absolute, so that a name such as "file:..." or ":memory:" is always read as a file name.
    const std::string file = fs::absolute(path_, ec).string();
    if (ec) {
        unsavedWhy_ = fmt::format("{} has no absolute name: {}", path_, ec.message());
        Log::Error("prefs: {}; progress will not be saved this session", unsavedWhy_);
        return;
    }
    // The second pass exists for one case: the first found a damaged file and moved it away, so
    // the next Connect creates an empty one under the same name. Every other outcome returns from
    // within the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        OpenResult result = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
        if (result == OpenResult::Ok) result = ReadTable(/*load=*/true, reason);
        // The connection is left open on purpose, since Recover looks up keys through it before
        // closing it.
        if (result == OpenResult::Disordered) return Recover(reason);
        if (result == OpenResult::Damaged) {
            CloseDatabase();
            // Rows read before the damage showed are dropped, so the fresh file starts from
            // defaults and not from part of the old values.
            player_.clear();
            shared_.clear();
            if (!SetAside(reason)) {
                // SetAside said why; the damaged file is not written over.
                unsavedWhy_ = fmt::format("{} is damaged ({}) and stays as it is", path_, reason);
                return;
            }
            continue;  // a fresh file in its place
        }
        if (result == OpenResult::Failed) {
            // Nothing was read: perhaps the file can be read without writing (a read-only folder,
            // a full disk that cannot hold the log's shared-memory file).
            CloseDatabase();
            player_.clear();
            shared_.clear();
            if (OpenReadOnly(reason)) return;
            // Nothing to read either (a read-only folder without a store, say): start empty and
            // try again at each save, in case the folder becomes usable.
            unsavedWhy_ = fmt::format("{} cannot be used: {}", path_, reason);
            retryWrites_ = true;
            Log::Error("prefs: {}; progress will not be saved while this lasts", unsavedWhy_);
            return;
        }
        // A table of unknown shape has had its readable values loaded, but it is not written now
        // or retried later. This test comes before PrepareWrites, which would otherwise alter the
        // file.
        if (!tableKnown_) {
            CloseDatabase();
            return StayUnwritten(reason, false);
        }
        // SQLite opens a write-protected file read-only even when asked for read and write, and
        // still reports success, so this has to be asked separately.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            CloseDatabase();
            return StayUnwritten(fmt::format("{} is read-only", path_), true);
        }
        if (PrepareWrites(reason) != OpenResult::Ok) {
            CloseDatabase();
            return StayUnwritten(fmt::format("{} cannot be written: {}", path_, reason), true);
        }
        return;
    }
}

// Opens the file into db_ and checks it. After a failure db_ may still hold a handle, which SQLite
// hands out even when the open fails, so callers run CloseDatabase on each path that does not keep
// the connection. It must not be called while db_ is open, because the old handle would be
// overwritten.
PreferenceStore::OpenResult PreferenceStore::Connect(const std::string& name, int flags,
                                                     std::string& reason) {
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    auto fail = [&](int code, std::string_view context = {}) {
        // db_ is null only if SQLite could not allocate a handle; the text then comes from the
        // code alone.
        reason = fmt::format("{}{}", context, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Triggers or views in a tampered file run no functions with side effects.
    sqlite3_exec(db_, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
    // The first read: a file that is not a database fails here, a damaged one reports its fault.
    std::string verdict;
    if ((rc = QueryFirst(db_, "PRAGMA quick_check(1)", &verdict)) != SQLITE_ROW) return fail(rc);
    // The check can step to a row and still report a fault, as its result is text: "ok", or a
    // description of the first problem.
    if (verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

// Sets tableKnown_ and, if asked, loads the rows. An unknown shape still returns Ok, with the
// explanation in reason, so callers must look at tableKnown_ as well as the result. Disordered
// therefore comes back only for a table of known shape. With load false the values in memory are
// left alone.
PreferenceStore::OpenResult PreferenceStore::ReadTable(bool load, std::string& reason) {
    prefs_file::TableShape shape;
    std::string detail;
    if (int rc = prefs_file::InspectTable(db_, shape, detail); rc != SQLITE_OK) {
        reason = fmt::format("schema: {}", sqlite3_errmsg(db_));
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    tableKnown_ = shape != prefs_file::TableShape::Unknown;
    if (!tableKnown_)
        reason = fmt::format("{} was written by a newer version of the game ({})", path_, detail);
    // Read before anything is written, so that a file set aside keeps its bytes.
    if (!load || shape == prefs_file::TableShape::Missing) return OpenResult::Ok;
    // Kept apart from reason, which may already say that the table is unknown; Open and
    // OpenReadOnly report that text.
    std::string loadReason;
    OpenResult result = LoadAll(loadReason);
    if (!tableKnown_) {
        // Another version's table: whatever could be read stays; a missing column is no damage.
        if (result != OpenResult::Ok) Log::Warning("prefs: {}: {}; keeping what was read", path_, loadReason);
        return OpenResult::Ok;
    }
    if (result != OpenResult::Ok) reason = loadReason;
    return result;
}

// Turns a type and value pair into a Value, or returns false with why when the two do not fit. A
// type tag that is not stored as an integer becomes -1, which matches no branch and ends in the
// last one.
bool PreferenceStore::DecodeStored(sqlite3_stmt* st, int typeColumn, Value& value, std::string& why) {
    // Storage classes first: reading a column as text may convert it.
    const int64_t type =
        sqlite3_column_type(st, typeColumn) == SQLITE_INTEGER ? sqlite3_column_int64(st, typeColumn) : -1;
    // Both queries put the value right after its type: columns 2 and 3 in kSelectAll, 0 and 1 in
    // kLookup.
    const int valueColumn = typeColumn + 1;
    const int stored = sqlite3_column_type(st, valueColumn);
    if (type == kInt && stored == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(st, valueColumn);
        // For example 3000000000 exceeds 2147483647 and is refused; the cast would turn it into
        // another number.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            why = fmt::format("integer {} is out of the 32-bit range", v);
            return false;
        }
        value = static_cast<int32_t>(v);
    } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
        double v = sqlite3_column_double(st, valueColumn);
        // A finite 1e39 is larger than a float can hold and is refused, while a stored infinity
        // passes, as float has infinities too.
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
            why = fmt::format("{} is out of the float range", v);
            return false;
        }
        value = static_cast<float>(v);
    } else if (type == kFloat && stored == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    } else if (type == kString && stored == SQLITE_TEXT) {
        value = std::string(ColumnText(st, valueColumn));
    } else {
        why = fmt::format("type tag {} does not fit the stored value", type);
        return false;
    }
    return true;
}

// Reads every row into the in-memory tables. A row that cannot be used is logged and skipped, so
// one bad entry does not cost the others. If a key turns up twice the later row wins here, and
// Recover corrects that afterwards. A read error outranks disorder in the result.
PreferenceStore::OpenResult PreferenceStore::LoadAll(std::string& reason) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        reason = fmt::format("unreadable table: {}", sqlite3_errmsg(db_));
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    // The table is read in key order. A row that does not sort after the one before it means the
    // file's tree is out of order: lookups by key miss rows that the scan sees.
    std::string previous;
    bool havePrevious = false, disordered = false;
    std::string disorder;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The types are asked for before the text is fetched, because fetching may convert the
        // column and change the answer.
        const bool textNamespace = sqlite3_column_type(st, 0) == SQLITE_TEXT;
        const bool textKey = sqlite3_column_type(st, 1) == SQLITE_TEXT;
        std::string_view nsName = ColumnText(st, 0);
        std::string_view key = ColumnText(st, 1);
        if (textNamespace && textKey) {
            // (ns, key) compared as the table's binary collation does; the NUL cannot occur in either.
            std::string current = fmt::format("{}{}{}", nsName, '\0', key);
            // Equal counts as out of order too: "b" followed by "a" is caught, and so is "a"
            // followed by "a", since the key should be unique. Only the first such row is
            // described.
            if (havePrevious && !(previous < current) && !disordered) {
                disordered = true;
                disorder = fmt::format("row {:?}/{:?} is not in key order", nsName, key);
            }
            previous = std::move(current);
            havePrevious = true;
        }
        auto skip = [&](std::string_view why) {
            Log::Warning("prefs: ignoring stored key {:?} in namespace {:?} of {}: {}", key, nsName, path_,
                         why);
        };
        if (!textNamespace || (nsName != "player" && nsName != "shared")) {
            skip("unknown namespace");
            continue;
        }
        if (!textKey) {
            skip("the key is not text");
            continue;
        }
        Value value;
        std::string why;
        if (!DecodeStored(st, 2, value, why)) {
            skip(why);
            continue;
        }
        Table& table = TableFor(nsName == "player" ? PrefNamespace::Player : PrefNamespace::Shared);
        table.insert_or_assign(std::string(key), Entry{std::move(value)});
    }
    OpenResult result = OpenResult::Ok;
    if (rc != SQLITE_DONE) {
        reason = fmt::format("reading: {}", sqlite3_errmsg(db_));
        result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    } else if (disordered) {
        reason = disorder;
        result = OpenResult::Disordered;
    }
    // The messages above are taken first, while the statement that caused them still exists.
    sqlite3_finalize(st);
    return result;
}

// Readies an open connection for saving: journal mode, sync level, the table, then the three
// statements that WritePending reuses. A failure partway can leave some statements prepared;
// CloseDatabase finalizes those and skips the null ones.
PreferenceStore::OpenResult PreferenceStore::PrepareWrites(std::string& reason) {
    auto fail = [&](int code, std::string_view context) {
        reason = fmt::format("{}{}", context, sqlite3_errmsg(db_));
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // Write-ahead log with a sync on each commit: a commit is durable once Save returns, and a
    // crash at any point leaves the file whole.
    std::string mode;
    int rc = QueryFirst(db_, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_ROW) return fail(rc, "journal mode: ");
    if (mode != "wal") Log::Info("prefs: no write-ahead log for {}; using a rollback journal", path_);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "synchronous: ");
    // This comes before the prepares: a statement that names prefs does not compile until the
    // table exists.
    if ((rc = sqlite3_exec(db_, prefs_file::kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "create table: ");
    using Prepared = std::pair<sqlite3_stmt**, const char*>;
    for (auto [st, sql] : {Prepared{&upsert_, kUpsert}, Prepared{&deleteKey_, kDeleteKey},
                           Prepared{&deleteNamespace_, kDeleteNamespace}}) {
        if ((rc = sqlite3_prepare_v2(db_, sql, -1, st, nullptr)) != SQLITE_OK) return fail(rc, "prepare: ");
    }
    return OpenResult::Ok;
}

// Loads the values without keeping a connection. True means they are in memory and the store has
// been put into its unwritten state; false means that neither way of opening gave a usable result
// and both tables are empty.
bool PreferenceStore::OpenReadOnly(const std::string& writeFailure) {
    std::error_code ec;
    const std::string file = fs::absolute(path_, ec).string();
    if (ec || !fs::exists(file, ec)) return false;
    // A write-ahead log is read through a shared-memory file; where none can be made, an immutable
    // open reads the file alone (a store closed cleanly keeps nothing in its log).
    const std::pair<std::string, int> tries[] = {
        {file, SQLITE_OPEN_READONLY},
        {prefs_file::ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : tries) {
        std::string reason;
        OpenResult result = Connect(name, flags, reason);
        if (result == OpenResult::Ok) result = ReadTable(/*load=*/true, reason);
        const bool known = tableKnown_;
        CloseDatabase();
        if (result == OpenResult::Ok || result == OpenResult::Disordered) {
            // A disordered file is not written even once the folder allows it: its rows would double.
            const bool retry = known && result == OpenResult::Ok;
            StayUnwritten(known ? fmt::format("{} cannot be written: {}", path_, writeFailure) : reason,
                          retry);
            return true;
        }
        // A failed try may have loaded some rows, which must not mix with those of the next one.
        player_.clear();
        shared_.clear();
    }
    return false;
}

// Callers close the database first. With db_ null, retry decides what Save does: true lets each
// attempt go through ReopenForWriting, false leaves changes in memory for the rest of the session.
void PreferenceStore::StayUnwritten(std::string why, bool retry) {
    unsavedWhy_ = std::move(why);
    retryWrites_ = retry;
    Log::Error("prefs: {}; playing with its values, progress will not be saved{}", unsavedWhy_,
               retry ? " while this lasts" : "");
}

// Gives a store without a connection a writable one again. The values in memory win over those in
// the file: the table's shape is checked but its rows are not loaded. On failure the connection is
// closed, and the pending changes stay for the next attempt.
bool PreferenceStore::ReopenForWriting() {
    std::error_code ec;
    const std::string file = fs::absolute(path_, ec).string();
    if (ec) return false;
    std::string reason;
    OpenResult result = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (result == OpenResult::Ok) result = ReadTable(/*load=*/false, reason);
    if (result == OpenResult::Ok && !tableKnown_) {
        retryWrites_ = false;  // another version replaced the file meanwhile
        result = OpenResult::Failed;
    }
    if (result == OpenResult::Ok && sqlite3_db_readonly(db_, "main") == 1) result = OpenResult::Failed;
    if (result == OpenResult::Ok) result = PrepareWrites(reason);
    if (result != OpenResult::Ok) {
        CloseDatabase();
        return false;
    }
    // Every value in memory is what the file should hold now.
    for (Table* table : {&player_, &shared_})
        for (auto& item : *table) item.second.dirty = true;
    Log::Info("prefs: {} can be written again", path_);
    unsavedWhy_.clear();
    retryWrites_ = false;
    return true;
}

// Replaces a file whose rows are out of order. It corrects the loaded values by key lookup, writes
// them all to a ".recovered" file, gives the old file a second name, then renames the fresh one
// into place and opens it. If a step fails, the store stays unwritten without retries.
void PreferenceStore::Recover(const std::string& reason) {
    // The scan may have seen a key twice: the row a lookup by key finds is the one every later
    // save replaced, so it holds the newest value.
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(db_, kLookup, -1, &lookup, nullptr) == SQLITE_OK) {
        for (PrefNamespace ns : kNamespaces) {
            for (auto& [key, entry] : TableFor(ns)) {
                BindText(lookup, 1, NamespaceName(ns));
                BindText(lookup, 2, key);
                Value value;
                std::string why;
                if (sqlite3_step(lookup) == SQLITE_ROW && DecodeStored(lookup, 0, value, why))
                    entry.value = std::move(value);
                sqlite3_reset(lookup);
                sqlite3_clear_bindings(lookup);
            }
        }
    }
    sqlite3_finalize(lookup);
    CloseDatabase();  // a clean close folds the log into the file, which then stands alone

    std::error_code ec;
    const std::string fresh = path_ + ".recovered";
    std::string error;
    const std::string aside = AsideName();
    bool done = WriteFreshStore(fresh, error);
    if (done) {
        // The damaged file stays readable under its new name until the fresh one has its place.
        fs::create_hard_link(path_, aside, ec);
        if (ec) fs::copy_file(path_, aside, ec);
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (!ec && fs::exists(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
        // The rename replaces the old file in one step, so the path names either the old store or
        // the complete new one.
        if (!ec) fs::rename(fresh, path_, ec);
        if (ec) error = ec.message();
        done = !ec;
    }
    if (done) {
        std::string reopenReason;
        std::error_code noName;
        // SQLITE_OPEN_CREATE is left out: if the file were missing, this should fail and not start
        // an empty store.
        OpenResult result =
            Connect(fs::absolute(path_, noName).string(), SQLITE_OPEN_READWRITE, reopenReason);
        if (result == OpenResult::Ok) result = ReadTable(/*load=*/false, reopenReason);
        if (result == OpenResult::Ok) result = PrepareWrites(reopenReason);
        if (result != OpenResult::Ok) {
            CloseDatabase();
            error = reopenReason;
            done = false;
        }
    }
    if (!done) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        StayUnwritten(fmt::format("{} has rows out of key order ({}) and no fresh copy could be written: {}",
                                  path_, reason, error),
                      false);
        return;
    }
    Log::Error(
        "prefs: {} had rows out of key order ({}); kept each key's newest value in a fresh file and "
        "moved the damaged one to {}",
        path_, reason, aside);
}

// Writes every value in memory to a new store at file, using db_ for the time being, so the main
// connection must be closed beforehand. Leftovers of an earlier try are removed first, since an
// old journal could otherwise be applied to the new file.
bool PreferenceStore::WriteFreshStore(const std::string& file, std::string& error) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file + suffix, ec);
    std::string reason;
    OpenResult result =
        Connect(fs::absolute(file, ec).string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (result == OpenResult::Ok) result = PrepareWrites(reason);
    int rc = SQLITE_OK;
    if (result == OpenResult::Ok) {
        for (Table* table : {&player_, &shared_})
            for (auto& item : *table) item.second.dirty = true;
        rc = WritePending(reason);
    }
    // Closing moves the log's content into the file, so the caller can rename that one file and
    // lose nothing.
    CloseDatabase();
    if (result != OpenResult::Ok || rc != SQLITE_OK) {
        error = reason;
        fs::remove(file, ec);
        return false;
    }
    MarkSaved();
    return true;
}

// Statements go before the connection, because sqlite3_close refuses while any is unfinalized.
// Pointers are reset to null, so calling this twice, as Open followed by SetAside does, is
// harmless.
void PreferenceStore::CloseDatabase() {
    for (sqlite3_stmt** st : {&upsert_, &deleteKey_, &deleteNamespace_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        Log::Error("prefs: closing {}: {}", path_, sqlite3_errmsg(db_));
    db_ = nullptr;
}

std::string PreferenceStore::AsideName() const {
    std::error_code ec;
    const std::string base = path_ + ".damaged-" + UtcStamp();
    std::string aside = base;
    // Two files set aside within the same second get different names: the base, then the base with
    // "-2", then "-3".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = fmt::format("{}-{}", base, n);
    return aside;
}

// Moves the damaged file and its journals out of the way. False means that something could not be
// moved, and the caller must then not create a new store at the path.
bool PreferenceStore::SetAside(const std::string& reason) {
    CloseDatabase();
    std::error_code ec;
    const std::string aside = AsideName();
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(
            "prefs: {} is damaged ({}) and cannot be moved aside: {}; progress will not be saved this "
            "session",
            path_, reason, ec.message());
        return false;
    }
    // A journal left beside the path would be replayed into the new file: it goes with the old one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(path_ + suffix, ec)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) {
            Log::Error(
                "prefs: {} is damaged ({}); moved it to {} but not its {} file: {}; progress will not "
                "be saved this session",
                path_, reason, aside, suffix, ec.message());
            return false;
        }
    }
    Log::Error("prefs: {} is damaged ({}); moved it to {} and starting with defaults", path_, reason, aside);
    return true;
}

// --- Writing -------------------------------------------------------------------------------

std::string PreferenceStore::SaveForExit() {
    Save();
    exitReported_ = true;
    if (!dirty_ || path_.empty()) return {};
    return fmt::format("progress since the last save was not stored ({})", unsavedWhy_);
}

// Writes pending changes, or leaves them pending with the reason in unsavedWhy_. It returns
// nothing: dirty_ still being true afterwards is how SaveForExit and the destructor learn that it
// failed.
void PreferenceStore::Save() {
    if (!dirty_) return;
    if (path_.empty()) {
        MarkSaved();
        return;
    }
    // ReopenForWriting runs only when there is no connection and retries are allowed. If it
    // succeeds it has marked every entry dirty, so the write below stores the whole set.
    if (!db_ && !(retryWrites_ && ReopenForWriting())) {
        dirtySince_ = lastTick_;  // Tick tries again kFlushSeconds later
        return;
    }
    std::string error;
    int rc = WritePending(error);
    if (rc == SQLITE_OK) {
        if (saveFailing_) Log::Info("prefs: saving {} works again", path_);
        saveFailing_ = false;
        unsavedWhy_.clear();
        MarkSaved();
        return;
    }
    // Changes stay pending; Tick tries again kFlushSeconds later.
    unsavedWhy_ = fmt::format("saving {} failed: {}", path_, error);
    // Logged only for the first of a run of failures, so retries do not fill the log.
    if (!saveFailing_) Log::Error("prefs: {}; will retry", unsavedWhy_);
    saveFailing_ = true;
    dirtySince_ = lastTick_;
}

// Sends clears, deletions and changed values in one transaction, so the file gets all of them or
// none. The dirty marks are left as they are; the caller runs MarkSaved on success. Needs an open
// connection with its statements prepared.
int PreferenceStore::WritePending(std::string& error) {
    // The variant's index is stored as the type tag, so reordering the alternatives of Value would
    // make old files read wrongly. This stops such a change at compile time.
    static_assert(std::is_same_v<std::variant_alternative_t<kInt, Value>, int32_t> &&
                  std::is_same_v<std::variant_alternative_t<kFloat, Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>);
    auto failed = [&](int rc) {
        // The message is copied before the rollback, whose own result would replace it. Some
        // errors make SQLite roll back by itself, hence the check that a transaction is still
        // open.
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    // IMMEDIATE takes the write lock at the start, so a busy file shows here and not after part of
    // the work.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    for (PrefNamespace ns : kNamespaces) {
        const char* nsName = NamespaceName(ns);
        // The clear goes before the entries: values set after DeleteAll are in the table by now,
        // and deleting later would remove their new rows as well.
        if (clearPending_[static_cast<size_t>(ns)]) {
            rc = BindText(deleteNamespace_, 1, nsName);
            if (rc == SQLITE_OK) rc = Run(deleteNamespace_);
            if (rc != SQLITE_OK) return failed(rc);
        }
        for (const auto& [key, entry] : TableFor(ns)) {
            if (!entry.dirty) continue;
            sqlite3_stmt* st = entry.deleted ? deleteKey_ : upsert_;
            rc = BindText(st, 1, nsName);
            if (rc == SQLITE_OK) rc = BindText(st, 2, key);
            if (rc == SQLITE_OK && !entry.deleted) {
                rc = sqlite3_bind_int64(st, 3, static_cast<int64_t>(entry.value.index()));
                if (rc == SQLITE_OK) {
                    if (auto* i = std::get_if<int32_t>(&entry.value))
                        rc = sqlite3_bind_int64(st, 4, *i);
                    else if (auto* f = std::get_if<float>(&entry.value))
                        rc = sqlite3_bind_double(st, 4, *f);
                    else
                        rc = BindText(st, 4, std::get<std::string>(entry.value));
                }
            }
            if (rc == SQLITE_OK) rc = Run(st);
            // An oversized entry is left out so that it cannot block every other save. When the
            // bind was refused, Run was not called, so the statement is reset here before its next
            // use.
            if ((rc & 0xff) == SQLITE_TOOBIG) {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
                Log::Error(
                    "prefs: key {:?} or its value is too large to store; it lasts for this session only",
                    key);
                continue;
            }
            if (rc != SQLITE_OK) return failed(rc);
        }
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SQLITE_OK : failed(rc);
}

// Deleted entries stay in memory until this point, because WritePending needs their keys; now they
// can go.
void PreferenceStore::MarkSaved() {
    for (Table* table : {&player_, &shared_}) {
        std::erase_if(*table, [](const auto& item) { return item.second.deleted; });
        for (auto& item : *table) item.second.dirty = false;
    }
    clearPending_ = {};
    dirty_ = false;
    dirtySince_ = -1;
}

void PreferenceStore::MarkDirty() {
    // Only the first unsaved change starts the clock. If later ones restarted it, a game that
    // writes constantly would put off its save without end.
    if (dirty_) return;
    dirty_ = true;
    // The change happened after the last tick, so counting from it flushes no later than promised.
    dirtySince_ = lastTick_;
}

// Saves once the oldest pending change has waited kFlushSeconds. The time is stored before the
// early return, because MarkDirty and Save count from lastTick_ even when nothing was pending at
// this tick.
void PreferenceStore::Tick(double realtime) {
    lastTick_ = realtime;
    if (!dirty_) return;
    // If the clock has gone backwards, the wait restarts from the new time and does not last until
    // the old one is reached again.
    if (realtime < dirtySince_) dirtySince_ = realtime;
    if (realtime - dirtySince_ >= kFlushSeconds) Save();
}

// --- Values --------------------------------------------------------------------------------

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key, PrefNamespace ns) const {
    const Table& table = TableFor(ns);
    auto it = table.find(key);
    // An entry marked deleted counts as absent. The pointer leads into the table, so it should be
    // used before the key is changed or removed.
    return it == table.end() || it->second.deleted ? nullptr : &it->second.value;
}

void PreferenceStore::Put(std::string_view key, Value value, PrefNamespace ns) {
    Table& table = TableFor(ns);
    auto it = table.find(key);
    if (it == table.end()) {
        it = table.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        Entry& entry = it->second;
        // Variants compare by type first, so int 1 replaced by float 1 is a change. NaN equals
        // nothing, itself included, so setting it again marks the entry dirty each time.
        if (!entry.deleted && entry.value == value) return;  // games re-set the same value often
        entry.value = std::move(value);
        entry.deleted = false;
    }
    it->second.dirty = true;
    MarkDirty();
}

bool PreferenceStore::HasKey(std::string_view key, PrefNamespace ns) const {
    return Find(key, ns) != nullptr;
}

// The entry is kept and flagged, since the next save needs its key to delete the row. Dropping it
// here would let the old value return at the next start.
void PreferenceStore::DeleteKey(std::string_view key, PrefNamespace ns) {
    Table& table = TableFor(ns);
    auto it = table.find(key);
    if (it == table.end() || it->second.deleted) return;
    it->second.deleted = true;
    it->second.dirty = true;
    MarkDirty();
}

// Forgets the namespace at once and leaves a flag for WritePending, which deletes all its rows,
// including any that LoadAll skipped. It marks the store dirty even if the table was empty.
void PreferenceStore::DeleteAll(PrefNamespace ns) {
    TableFor(ns).clear();
    clearPending_[static_cast<size_t>(ns)] = true;
    MarkDirty();
}

// The stored type must match: a key last set as float 2 gives the default here, not 2. GetFloat
// and GetString follow the same rule.
int PreferenceStore::GetInt(std::string_view key, int defaultValue, PrefNamespace ns) const {
    const Value* v = Find(key, ns);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue, PrefNamespace ns) const {
    const Value* v = Find(key, ns);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue,
                                       PrefNamespace ns) const {
    const Value* v = Find(key, ns);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value, PrefNamespace ns) {
    // The braces refuse a narrowing conversion, so a platform whose int is wider than 32 bits
    // would fail to compile here and not cut values short.
    Put(key, int32_t{value}, ns);
}

void PreferenceStore::SetFloat(std::string_view key, float value, PrefNamespace ns) {
    Put(key, value, ns);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value, PrefNamespace ns) {
    Put(key, std::string(value), ns);
}

}  // namespace engine
