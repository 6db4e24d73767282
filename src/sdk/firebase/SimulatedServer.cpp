#include "sdk/firebase/SimulatedServer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace firebase::remote_config {
namespace {
constexpr std::streamoff kMaxFileBytes = std::streamoff{16} * 1024 * 1024;
}

bool SimulatedServer::LoadFromJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        engine::Log::Error("remote config file {}: cannot be opened", path);
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        engine::Log::Error("remote config file {}: larger than {} bytes", path, kMaxFileBytes);
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) {
        engine::Log::Error("remote config file {}: cannot be read", path);
        return false;
    }
    return LoadFromJsonText(text, path);
}

bool SimulatedServer::LoadFromJsonText(std::string_view text, std::string_view origin) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        engine::Log::Error("remote config file {}: not valid JSON", origin);
        return false;
    }
    if (!doc.is_object()) {
        engine::Log::Error("remote config file {}: expected a JSON object of keys to strings", origin);
        return false;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else {
            engine::Log::Error(
                "remote config file {}: the value of \"{}\" is not a string, number or boolean", origin, key);
            return false;
        }
    }
    engine::Log::Info("remote config file {}: {} values loaded", origin, values.size());
    values_ = std::move(values);
    return true;
}

}  // namespace firebase::remote_config
