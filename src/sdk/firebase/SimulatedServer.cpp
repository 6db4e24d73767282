/*
 * Loads the simulated server's values from JSON. The file loader checks the size, reads everything
 * into memory and passes the text to the text loader, which builds a new map and installs it only
 * after every entry has been accepted. Failures in both go through Refuse, whose false becomes
 * their result.
 */
#include "sdk/firebase/SimulatedServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace firebase::remote_config {
namespace {
// 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr std::streamoff kMaxFileBytes = std::streamoff{16} * 1024 * 1024;
}

namespace {
// Either hands the reason to the caller or writes it as the one error line.
bool Refuse(std::string* reason, std::string_view origin, std::string text) {
    if (reason)
        *reason = std::move(text);
    else
        engine::Log::Error("remote config file {}: {}", origin, text);
    return false;
}
}  // namespace

bool SimulatedServer::LoadFromJsonFile(const std::string& path, std::string* reason) {
    std::error_code ec;
    // The error_code overload reports failure without throwing, and directories are turned away
    // here too.
    if (!std::filesystem::is_regular_file(path, ec)) return Refuse(reason, path, "cannot be opened");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Refuse(reason, path, "cannot be opened");
    // The stream was opened at its end, so the position is the file's size; it must be rewound
    // before reading.
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes)
        return Refuse(reason, path, fmt::format("larger than {} bytes", kMaxFileBytes));
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return Refuse(reason, path, "cannot be read");
    return LoadFromJsonText(text, path, reason);
}

bool SimulatedServer::LoadFromJsonText(std::string_view text, std::string_view origin, std::string* reason) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return Refuse(reason, origin, "not valid JSON");
    if (!doc.is_object()) return Refuse(reason, origin, "expected a JSON object of keys to strings");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        // Strings lose their JSON quotes, while 3 and true become "3" and "true". A null, array or
        // nested object refuses the whole document: {"a": 1, "b": null} does not set a either.
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else
            return Refuse(reason, origin,
                          fmt::format("the value of \"{}\" is not a string, number or boolean", key));
    }
    engine::Log::Info("remote config file {}: {} values loaded", origin, values.size());
    values_ = std::move(values);
    return true;
}

}  // namespace firebase::remote_config
