#pragma once
// Persistent typed values by key (32-bit int, float, string) in one SQLite file. Keys and values
// are bound parameters. Writes reach the disk on Save, on pause and quit, and at most
// kFlushSeconds after a change. Two namespaces share the file: the game's preferences and the
// platform's shared preferences.
//
// What is on the disk is never thrown away while it can be read:
// - a file that cannot be written (a read-only folder, a full disk) is read read-only and played
//   with; changes stay in memory and the store keeps trying to write them;
// - a table of another shape (a newer version's) is read where its columns allow and never
//   written, moved or overwritten;
// - rows out of key order (which the quick check at open does not see, and which would make a
//   save write a second row for a key) are recovered: each key's newest value goes into a fresh
//   file, the damaged one is kept beside it;
// - only a file that cannot be read at all is set aside (<path>.damaged-<UTC time>), and the
//   store starts empty.
//
// Every value lives in memory; reads never touch the disk. Pending changes are written in one
// transaction (write-ahead log, full sync), so a crash loses at most the unsaved changes and
// leaves a file that opens. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefNamespace { Player, Shared };

class PreferenceStore {
public:
    static constexpr double kFlushSeconds = 2.0;

    // path empty: in memory only (tests that do not care about the disk). A missing parent
    // directory is created.
    explicit PreferenceStore(std::string path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key, PrefNamespace ns = PrefNamespace::Player) const;
    void DeleteKey(std::string_view key, PrefNamespace ns = PrefNamespace::Player);
    void DeleteAll(PrefNamespace ns = PrefNamespace::Player);

    // A key stored with another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0, PrefNamespace ns = PrefNamespace::Player) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f,
                   PrefNamespace ns = PrefNamespace::Player) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "",
                          PrefNamespace ns = PrefNamespace::Player) const;

    void SetInt(std::string_view key, int value, PrefNamespace ns = PrefNamespace::Player);
    void SetFloat(std::string_view key, float value, PrefNamespace ns = PrefNamespace::Player);
    void SetString(std::string_view key, std::string_view value, PrefNamespace ns = PrefNamespace::Player);

    // Writes every pending change to the disk now. A failed write is logged and retried by Tick.
    void Save();
    // Called by the engine each frame with real time (seconds): flushes changes older than kFlushSeconds.
    void Tick(double realtime);

    const std::string& path() const { return path_; }
    // True while changes reach a file: false for an empty path and while the file cannot be written.
    bool persistent() const { return db_ != nullptr; }
    // Saves, and when changes made this session could not be stored says why in one line for the
    // caller to report; the destructor then says nothing more. Empty when everything is stored.
    std::string SaveForExit();

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;    // differs from the file
        bool deleted = false;  // removed; erased from the table once the file agrees
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    // Transparent lookup: reads by string_view do not allocate.
    using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    enum class OpenResult { Ok, Damaged, Disordered, Failed };

    void Open();
    // Opens `name` with the SQLite open flags and checks that it reads as a database.
    OpenResult Connect(const std::string& name, int flags, std::string& reason);
    // Recognises the table and, with load, reads every value into memory.
    OpenResult ReadTable(bool load, std::string& reason);
    OpenResult LoadAll(std::string& reason);
    // The value of a row from its type tag and value columns; false, with why, when they disagree.
    static bool DecodeStored(sqlite3_stmt* st, int typeColumn, Value& value, std::string& why);
    // Write-ahead log, the table when missing, the prepared writes.
    OpenResult PrepareWrites(std::string& reason);
    // The file could not be opened for writing: reads it read-only (as an immutable file when a
    // write-ahead log cannot be shared); false when nothing could be read.
    bool OpenReadOnly(const std::string& writeFailure);
    // Plays on with the values in memory; retried on each save unless the file must never be written.
    void StayUnwritten(std::string why, bool retry);
    bool ReopenForWriting();
    void Recover(const std::string& reason);
    bool WriteFreshStore(const std::string& file, std::string& error);
    void CloseDatabase();
    std::string AsideName() const;
    // Moves the file (and its journal files) to <path>.damaged-<UTC time>; false when it stays.
    bool SetAside(const std::string& reason);
    // Writes the pending changes in one transaction; returns the SQLite result code.
    int WritePending(std::string& error);
    void MarkSaved();
    void MarkDirty();

    Table& TableFor(PrefNamespace ns) { return ns == PrefNamespace::Player ? player_ : shared_; }
    const Table& TableFor(PrefNamespace ns) const { return ns == PrefNamespace::Player ? player_ : shared_; }
    const Value* Find(std::string_view key, PrefNamespace ns) const;
    void Put(std::string_view key, Value value, PrefNamespace ns);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteNamespace_ = nullptr;
    Table player_, shared_;
    std::array<bool, 2> clearPending_{};  // DeleteAll not yet written, by namespace
    bool dirty_ = false;
    double dirtySince_ = -1;  // real time of the oldest unsaved change (at most)
    double lastTick_ = 0;
    bool saveFailing_ = false;  // the last write failed; logged once until one succeeds
    bool retryWrites_ = false;  // unwritten: try to open the file for writing on each save
    bool tableKnown_ = false;   // the file's table is this version's (or missing)
    std::string unsavedWhy_;    // why changes are not reaching the file
    bool exitReported_ = false;
};

}  // namespace engine
