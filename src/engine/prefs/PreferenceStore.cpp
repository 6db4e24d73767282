/*
 * Loads the prefs table into two in-memory tables at construction, answers reads from them and
 * writes changes back later in batches. Setters and deletes change memory and mark what is
 * pending; Save, called directly or by Tick, hands that to WritePending, and MarkSaved clears the
 * marks after the commit. With a null db_ nothing is written, while reads and changes go on
 * working in memory. Opening sorts faults into two kinds: a damaged file is moved away and a fresh
 * one tried once, while any other failure leaves the file in place.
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

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type tags as written to the file, equal to the index in PreferenceStore::Value. Never renumber.
enum StoredType : int64_t { kInt = 0, kFloat = 1, kString = 2 };

// How long SQLite keeps retrying a lock held by another connection before it reports SQLITE_BUSY.
// The calling thread is blocked meanwhile.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; LoadAll checks that class against the type tag.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    " ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY (ns, key)) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT ns, key, type, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(ns, key, type, value) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE ns = ?1 AND key = ?2";
constexpr const char* kDeleteNamespace = "DELETE FROM prefs WHERE ns = ?1";

constexpr PrefNamespace kNamespaces[] = {PrefNamespace::Player, PrefNamespace::Shared};

// These names are stored in the ns column and LoadAll compares against the same literals. Changing
// one here would make the existing rows unknown, and they would be skipped.
const char* NamespaceName(PrefNamespace ns) {
    return ns == PrefNamespace::Player ? "player" : "shared";
}

// Extended result codes keep the primary code in the low byte: 267 is 11 + 256, and 267 & 0xff
// gives 11, SQLITE_CORRUPT. Without the mask, such variants would not count as damage.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The view points into SQLite's own buffer and ends with the next step or finalize, so callers
// copy what they keep. The text is fetched before the byte count because fetching may convert the
// value and change its length.
std::string_view ColumnText(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string_view{};
}

// SQLITE_STATIC makes SQLite use the caller's bytes without copying, so they must stay alive until
// the statement has run. WritePending meets this with literals and with strings held in the
// tables.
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
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Sixteen characters without colons or spaces, so the stamp can be part of a file name.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Open();
}

PreferenceStore::~PreferenceStore() {
    // Saving needs the connection and the prepared statements, so it comes before the close.
    Save();
    CloseDatabase();
}

// --- Opening -------------------------------------------------------------------------------

void PreferenceStore::Open() {
    // The error code of is_directory is not examined: if the check itself fails, the folder counts
    // as missing and create_directories reports the real problem.
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("prefs: cannot create the folder {}: {}; preferences will not persist this session",
                       parent.string(), ec.message());
            return;
        }
    }
    std::string reason;
    OpenResult result = OpenDatabase(reason);
    // LoadAll may have stored some rows before it met the damage, so both tables are emptied. The
    // second attempt is the last: if it also reports damage, the branch below gives up and the
    // store stays in memory.
    if (result == OpenResult::Damaged) {
        player_.clear();
        shared_.clear();
        if (!SetAside(reason)) return;
        result = OpenDatabase(reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("prefs: cannot use {}: {}; preferences will not persist this session", path_, reason);
        CloseDatabase();
        player_.clear();
        shared_.clear();
    }
}

// Ok does not promise a connection: a read-only file returns Ok with its values loaded and db_
// null. On Damaged or Failed the handle can still be open and the tables half filled; Open cleans
// up both.
PreferenceStore::OpenResult PreferenceStore::OpenDatabase(std::string& reason) {
    std::error_code ec;
    // Absolute, so that a name such as "file:..." or ":memory:" is always read as a file name.
    fs::path file = fs::absolute(path_, ec);
    if (ec) {
        reason = ec.message();
        return OpenResult::Failed;
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite normally returns a handle even when opening fails, and the message is read from it;
    // without a handle only the generic text for the code is left.
    auto fail = [&](int code, std::string_view context = {}) {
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
    // The check returns its findings as rows and stops at the first fault. A sound file gives the
    // single row "ok", so a successful query alone proves nothing.
    if ((rc = QueryFirst(db_, "PRAGMA quick_check(1)", &verdict)) != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }

    // Read before anything is written, so that a file set aside keeps its bytes.
    rc = QueryFirst(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'");
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "schema: ");
    const bool hasTable = rc == SQLITE_ROW;
    if (hasTable) {
        if (OpenResult result = LoadAll(reason); result != OpenResult::Ok) return result;
    }

    // SQLite falls back to read-only access when the file cannot be opened for writing. Closing
    // here leaves the loaded values readable and makes persistent() false, so Save will not try to
    // write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Log::Error("prefs: {} is read-only; changes will not persist this session", path_);
        CloseDatabase();
        return OpenResult::Ok;
    }
    // Write-ahead log with a sync on each commit: a commit is durable once Save returns, and a
    // crash at any point leaves the file whole.
    std::string mode;
    // SQLite answers with the mode now in force. A refused change is therefore no error, just
    // another name in the row, and the store carries on with that mode.
    if ((rc = QueryFirst(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_ROW)
        return fail(rc, "journal mode: ");
    if (mode != "wal") Log::Info("prefs: no write-ahead log for {}; using a rollback journal", path_);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "synchronous: ");
    if (!hasTable && (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "create table: ");
    using Prepared = std::pair<sqlite3_stmt**, const char*>;
    for (auto [st, sql] : {Prepared{&upsert_, kUpsert}, Prepared{&deleteKey_, kDeleteKey},
                           Prepared{&deleteNamespace_, kDeleteNamespace}}) {
        rc = sqlite3_prepare_v2(db_, sql, -1, st, nullptr);
        if (rc != SQLITE_OK) {
            // Called only to fill in reason; the result is chosen below, because here a plain
            // SQLITE_ERROR also means a schema that does not fit. A view named prefs, for
            // instance, can pass the SELECT in LoadAll but refuses the INSERT.
            fail(rc, "unreadable schema: ");
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::LoadAll(std::string& reason) {
    // Rows that do not fit are logged and skipped one by one, and they stay in the file. Only a
    // failing statement makes the whole load fail.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        reason = fmt::format("unreadable schema: {}", sqlite3_errmsg(db_));
        // SQLITE_ERROR here means the table is missing or has other columns.
        return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Storage classes first: reading a column as text may convert it.
        const bool textNamespace = sqlite3_column_type(st, 0) == SQLITE_TEXT;
        const bool textKey = sqlite3_column_type(st, 1) == SQLITE_TEXT;
        // A tag that is not an integer becomes -1, which matches no StoredType, so the row ends in
        // the last branch and is skipped.
        const int64_t type = sqlite3_column_type(st, 2) == SQLITE_INTEGER ? sqlite3_column_int64(st, 2) : -1;
        const int stored = sqlite3_column_type(st, 3);
        std::string_view nsName = ColumnText(st, 0);
        std::string_view key = ColumnText(st, 1);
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
        if (type == kInt && stored == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(st, 3);
            // SQLite integers have 64 bits. A stored 3000000000 exceeds 2147483647 and is skipped,
            // since the cast would turn it into a different number.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                skip(fmt::format("integer {} is out of the 32-bit range", v));
                continue;
            }
            value = static_cast<int32_t>(v);
        } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(st, 3);
            // Infinity fits in a float and is kept; a finite 1e39 lies beyond FLT_MAX, about
            // 3.4e38, and is skipped.
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
                skip(fmt::format("{} is out of the float range", v));
                continue;
            }
            value = static_cast<float>(v);
        } else if (type == kFloat && stored == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (type == kString && stored == SQLITE_TEXT) {
            value = std::string(ColumnText(st, 3));
        } else {
            skip(fmt::format("type tag {} does not fit the stored value", type));
            continue;
        }
        Table& table = TableFor(nsName == "player" ? PrefNamespace::Player : PrefNamespace::Shared);
        table.insert_or_assign(std::string(key), Entry{std::move(value)});
    }
    OpenResult result = OpenResult::Ok;
    // The loop ends on any code but SQLITE_ROW, and only SQLITE_DONE means that all rows were
    // seen. The message is read before finalize.
    if (rc != SQLITE_DONE) {
        reason = fmt::format("reading: {}", sqlite3_errmsg(db_));
        result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_finalize(st);
    return result;
}

void PreferenceStore::CloseDatabase() {
    // sqlite3_close refuses with SQLITE_BUSY while prepared statements exist, so they go first.
    // Finalizing a null pointer does nothing, and the pointers are reset, so a second call is
    // harmless.
    for (sqlite3_stmt** st : {&upsert_, &deleteKey_, &deleteNamespace_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ && sqlite3_close(db_) != SQLITE_OK)
        Log::Error("prefs: closing {}: {}", path_, sqlite3_errmsg(db_));
    db_ = nullptr;
}

bool PreferenceStore::SetAside(const std::string& reason) {
    // The connection is closed first so that no open handle follows the file to its new name.
    CloseDatabase();
    std::error_code ec;
    const std::string base = path_ + ".damaged-" + UtcStamp();
    std::string aside = base;
    // Two files set aside within the same second get different names: the base name, then base-2,
    // base-3 and so on.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = fmt::format("{}-{}", base, n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(
            "prefs: {} is damaged ({}) and cannot be moved aside: {}; preferences will not persist this "
            "session",
            path_, reason, ec.message());
        return false;
    }
    // A journal left beside the path would be replayed into the new file: it goes with the old one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The suffix is added to the new name as well, so SQLite still finds the journal that
        // belongs to the moved database.
        if (!fs::exists(path_ + suffix, ec)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) {
            Log::Error(
                "prefs: {} is damaged ({}); moved it to {} but not its {} file: {}; preferences will not "
                "persist this session",
                path_, reason, aside, suffix, ec.message());
            return false;
        }
    }
    Log::Error("prefs: {} is damaged ({}); moved it to {} and starting with defaults", path_, reason, aside);
    return true;
}

// --- Writing -------------------------------------------------------------------------------

void PreferenceStore::Save() {
    if (!dirty_) return;
    // Without a file nothing can ever be written. Clearing the marks drops deleted entries and
    // keeps Tick from calling Save again and again; the live values stay.
    if (!db_) {
        MarkSaved();
        return;
    }
    std::string error;
    int rc = WritePending(error);
    if (rc == SQLITE_OK) {
        if (saveFailing_) Log::Info("prefs: saving {} works again", path_);
        saveFailing_ = false;
        MarkSaved();
        return;
    }
    // Changes stay pending; Tick tries again kFlushSeconds later.
    if (!saveFailing_) Log::Error("prefs: saving {} failed: {}; will retry", path_, error);
    saveFailing_ = true;
    // Restarting the clock at the last tick spaces the attempts kFlushSeconds apart instead of one
    // in each frame.
    dirtySince_ = lastTick_;
}

int PreferenceStore::WritePending(std::string& error) {
    // The variant index is written to the file as the type tag, so reordering the alternatives of
    // Value would change the meaning of stored rows. This stops the build instead.
    static_assert(std::is_same_v<std::variant_alternative_t<kInt, Value>, int32_t> &&
                  std::is_same_v<std::variant_alternative_t<kFloat, Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>);
    auto failed = [&](int rc) {
        // The message is copied first because ROLLBACK would replace it. Autocommit is on when
        // BEGIN failed or SQLite has already rolled back by itself; then there is no transaction
        // to end.
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    // IMMEDIATE takes the write lock at once, so a wait for another writer happens here and not
    // halfway through the changes.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    for (PrefNamespace ns : kNamespaces) {
        const char* nsName = NamespaceName(ns);
        // The namespace is emptied before its entries are written, so values set after DeleteAll
        // survive: DeleteAll followed by SetInt leaves exactly that one row.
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
            // Retrying would fail the same way and hold back the other changes, so this entry is
            // passed over and the transaction goes on. MarkSaved later clears its mark with the
            // rest; a row already in the file keeps its old value.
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
    // A failed commit can leave the transaction open; failed() then rolls it back, and the marks
    // stay for the next attempt.
    return rc == SQLITE_OK ? SQLITE_OK : failed(rc);
}

void PreferenceStore::MarkSaved() {
    // Deleted entries are erased only now, because until the commit they were the record of which
    // rows to remove.
    for (Table* table : {&player_, &shared_}) {
        std::erase_if(*table, [](const auto& item) { return item.second.deleted; });
        for (auto& item : *table) item.second.dirty = false;
    }
    clearPending_ = {};
    dirty_ = false;
    dirtySince_ = -1;
}

void PreferenceStore::MarkDirty() {
    // Only the first change starts the clock. Later ones do not push it back, so a steady stream
    // of changes still gets flushed.
    if (dirty_) return;
    dirty_ = true;
    // The change happened after the last tick, so counting from it flushes no later than promised.
    dirtySince_ = lastTick_;
}

void PreferenceStore::Tick(double realtime) {
    lastTick_ = realtime;
    if (!dirty_) return;
    // If the time runs backwards, say from 100 to 5, the wait starts again at 5 rather than
    // lasting until 102.
    if (realtime < dirtySince_) dirtySince_ = realtime;
    if (realtime - dirtySince_ >= kFlushSeconds) Save();
}

// --- Values --------------------------------------------------------------------------------

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key, PrefNamespace ns) const {
    // The result points into the table and is valid until the entry is erased or overwritten. A
    // deleted entry that still awaits its write counts as absent.
    const Table& table = TableFor(ns);
    auto it = table.find(key);
    return it == table.end() || it->second.deleted ? nullptr : &it->second.value;
}

void PreferenceStore::Put(std::string_view key, Value value, PrefNamespace ns) {
    Table& table = TableFor(ns);
    auto it = table.find(key);
    if (it == table.end()) {
        it = table.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        Entry& entry = it->second;
        // An equal value of the same type causes no write. The variant compares the type too, so
        // int 1 and float 1.0 differ and the later one replaces the earlier. NaN equals nothing,
        // so setting it again marks the entry each time.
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

void PreferenceStore::DeleteKey(std::string_view key, PrefNamespace ns) {
    Table& table = TableFor(ns);
    auto it = table.find(key);
    if (it == table.end() || it->second.deleted) return;
    // The entry stays as a marker so that WritePending knows which row to delete. If the key never
    // reached the file, that DELETE matches no row and does no harm.
    it->second.deleted = true;
    it->second.dirty = true;
    MarkDirty();
}

void PreferenceStore::DeleteAll(PrefNamespace ns) {
    TableFor(ns).clear();
    // Clearing the table also loses the markers of single deletions, so this flag stands for all
    // rows of the namespace. It is set even for an empty table, as rows skipped by LoadAll may
    // still be in the file.
    clearPending_[static_cast<size_t>(ns)] = true;
    MarkDirty();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue, PrefNamespace ns) const {
    const Value* v = Find(key, ns);
    // No conversion between types: after SetFloat with 3.0, GetInt returns defaultValue, though
    // HasKey is true.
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
    // The braces forbid narrowing, so a platform with an int wider than 32 bits would fail to
    // compile rather than cut values short.
    Put(key, int32_t{value}, ns);
}

void PreferenceStore::SetFloat(std::string_view key, float value, PrefNamespace ns) {
    Put(key, value, ns);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value, PrefNamespace ns) {
    // The view may refer to a buffer that ends with the call, so the store takes its own copy.
    Put(key, std::string(value), ns);
}

}  // namespace engine
