#pragma once
// One remote-configuration value as the service answers it: its text and where it came from, with
// typed readings. A reading that cannot convert the text throws std::invalid_argument (bad format)
// or std::out_of_range (beyond the type). The service's empty answer (StaticValue) reads as the zero
// value of every type.
#include <cstdint>
#include <string>
#include <string_view>

namespace firebase::remote_config {

// The numbers are the service's value-source codes.
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };
std::string_view ToString(ValueSource source);

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" (any case, blanks
    // around ignored).
    bool BooleanValue() const;
    // A decimal integer in the 64-bit range (blanks around ignored).
    int64_t LongValue() const;
    // A finite decimal number (blanks around ignored).
    double DoubleValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace firebase::remote_config
