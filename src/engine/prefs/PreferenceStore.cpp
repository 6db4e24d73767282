// In-memory placeholder while the SQLite store is written; replaced in the next commit.
#include "engine/prefs/PreferenceStore.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}
PreferenceStore::~PreferenceStore() = default;

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key, PrefNamespace ns) const {
    auto it = TableFor(ns).find(std::string(key));
    return it == TableFor(ns).end() || it->second.deleted ? nullptr : &it->second.value;
}
void PreferenceStore::Put(std::string_view key, Value value, PrefNamespace ns) {
    TableFor(ns)[std::string(key)] = Entry{std::move(value), true, false};
}
bool PreferenceStore::HasKey(std::string_view key, PrefNamespace ns) const {
    return Find(key, ns) != nullptr;
}
void PreferenceStore::DeleteKey(std::string_view key, PrefNamespace ns) {
    TableFor(ns).erase(std::string(key));
}
void PreferenceStore::DeleteAll(PrefNamespace ns) {
    TableFor(ns).clear();
}
int PreferenceStore::GetInt(std::string_view key, int d, PrefNamespace ns) const {
    auto* v = Find(key, ns);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : d;
}
float PreferenceStore::GetFloat(std::string_view key, float d, PrefNamespace ns) const {
    auto* v = Find(key, ns);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : d;
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view d, PrefNamespace ns) const {
    auto* v = Find(key, ns);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(d);
}
void PreferenceStore::SetInt(std::string_view key, int value, PrefNamespace ns) {
    Put(key, value, ns);
}
void PreferenceStore::SetFloat(std::string_view key, float value, PrefNamespace ns) {
    Put(key, value, ns);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value, PrefNamespace ns) {
    Put(key, std::string(value), ns);
}
void PreferenceStore::Save() {}
void PreferenceStore::Tick(double) {}

}  // namespace engine
