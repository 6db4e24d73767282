#pragma once
// The Remote Config server of the simulated Firebase project: the values it serves and how it
// answers fetches. Main thread; a fetch takes a copy of what it needs when it starts.
#include <map>
#include <string>
#include <string_view>

namespace firebase::remote_config {

enum class FetchOutcome { Success, Failure, Throttled };

class SimulatedServer {
public:
    double fetchSeconds = 0.2;  // real time a fetch takes
    FetchOutcome outcome = FetchOutcome::Success;
    double throttleSeconds = 60.0;  // a throttled client's wait before the server takes fetches again

    void SetValue(std::string key, std::string text) { values_[std::move(key)] = std::move(text); }
    void RemoveValue(const std::string& key) { values_.erase(key); }
    void Clear() { values_.clear(); }
    const std::map<std::string, std::string>& values() const { return values_; }

    // Replaces the values with those of a JSON object of keys to strings; numbers and booleans are
    // taken as their JSON text. A file that cannot be read or does not hold such an object changes
    // nothing and writes one error line naming the file and the reason (or, given `reason`, puts the
    // reason there and writes nothing). Returns whether it loaded.
    bool LoadFromJsonFile(const std::string& path, std::string* reason = nullptr);
    bool LoadFromJsonText(std::string_view text, std::string_view origin, std::string* reason = nullptr);

    // Fetches that reached the server (a fetch answered from the device's cache does not).
    int requests() const { return requests_; }
    void CountRequest() { ++requests_; }

private:
    std::map<std::string, std::string> values_;
    int requests_ = 0;
};

}  // namespace firebase::remote_config
