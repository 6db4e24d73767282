#pragma once
// A typed remote-configuration value and where it came from.
#include <string>
#include <string_view>

namespace coinlume {

// The numbers equal the remote-configuration service's value-source codes.
enum class FetchSource {
    StaticValue = 0,   // the service's own empty answer: no fetched and no default value
    RemoteValue = 1,   // fetched and activated; also the source of a lookup's built-in zero value
    DefaultValue = 2,  // a registered default
};

inline std::string ToString(FetchSource source) {
    switch (source) {
        case FetchSource::StaticValue:
            return "StaticValue";
        case FetchSource::RemoteValue:
            return "RemoteValue";
        case FetchSource::DefaultValue:
            return "DefaultValue";
    }
    return std::to_string(static_cast<int>(source));
}

template <class T>
class RemoteValue {
public:
    // `sourceCode` is the service's value-source code, kept number for number.
    RemoteValue(T value, int sourceCode)
        : value_(std::move(value)), source_(static_cast<FetchSource>(sourceCode)) {}
    RemoteValue(T value, FetchSource source) : value_(std::move(value)), source_(source) {}

    const T& Value() const { return value_; }
    FetchSource Source() const { return source_; }

private:
    T value_;
    FetchSource source_;
};

}  // namespace coinlume
