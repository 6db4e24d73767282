#pragma once
// Persistent typed values by key (32-bit int, float, string) in one SQLite file. Keys and values
// are bound parameters. Writes reach the disk on Save, on pause and quit, and at most
// kFlushSeconds after a change. A damaged file is set aside (logged) and the store starts empty.
// Two namespaces share the file: the game's preferences and the platform's shared preferences.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine {

enum class PrefNamespace { Player, Shared };

class PreferenceStore {
  public:
    static constexpr double kFlushSeconds = 2.0;

    // path empty: in memory only (tests that do not care about the disk).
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

    // Writes every pending change to the disk now.
    void Save();
    // Called by the engine each frame with real time: flushes changes older than kFlushSeconds.
    void Tick(double realtime);

    const std::string& path() const { return path_; }

  private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
        bool deleted = false;
    };
    using Table = std::unordered_map<std::string, Entry>;

    void Open();
    bool LoadAll();
    void SetAside(const char* reason);
    Table& TableFor(PrefNamespace ns) { return ns == PrefNamespace::Player ? player_ : shared_; }
    const Table& TableFor(PrefNamespace ns) const { return ns == PrefNamespace::Player ? player_ : shared_; }
    const Value* Find(std::string_view key, PrefNamespace ns) const;
    void Put(std::string_view key, Value value, PrefNamespace ns);

    std::string path_;
    sqlite3* db_ = nullptr;
    Table player_, shared_;
    bool dirty_ = false;
    double dirtySince_ = -1;
    double lastTick_ = 0;
};

}  // namespace engine
