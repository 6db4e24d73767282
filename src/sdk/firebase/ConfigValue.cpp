/*
 * Turns the text of a configuration value into a boolean, integer or double, strictly: the whole
 * trimmed text must convert or the reading throws. Each reading first returns zero or false for a
 * StaticValue, then trims, parses and checks that nothing is left over. Error messages quote the
 * original, untrimmed text through Quote, which shortens it.
 */
#include "sdk/firebase/ConfigValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace firebase::remote_config {
namespace {

// emscripten's libc++ has no floating-point from_chars. strtod (the programs never change the "C"
// locale) reads the same decimal forms there; the hexadecimal ones from_chars refuses, it refuses too.
std::from_chars_result ParseDouble(const char* first, const char* last, double& out) {
#ifdef __EMSCRIPTEN__
    // strtod needs a terminating null, which a string_view does not promise, hence the copy.
    std::string text(first, last);
    // strtod skips leading whitespace and reads hexadecimal forms, so both are refused here to
    // match from_chars.
    if (text.empty() || text.find_first_of("xX \t\n\r\f\v") != std::string::npos)
        return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Maps the stop position in the copy back to the caller's buffer, where the caller compares it
    // with its own end.
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = value;
    return {stop, std::errc()};
#else
    return std::from_chars(first, last, out);
#endif
}

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Quoted into exception messages; a long value is cut so the message stays readable.
std::string Quote(std::string_view text) {
    constexpr size_t kMax = 64;
    if (text.size() <= kMax) return fmt::format("'{}'", text);
    return fmt::format("'{}...' ({} characters)", text.substr(0, kMax), text.size());
}

}  // namespace

std::string_view ToString(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue:
            return "StaticValue";
        case ValueSource::RemoteValue:
            return "RemoteValue";
        case ValueSource::DefaultValue:
            return "DefaultValue";
    }
    return "StaticValue";
}

bool ConfigValue::BooleanValue() const {
    if (source_ == ValueSource::StaticValue) return false;
    std::string v = Lower(Trim(text_));
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (v == t) return true;
    // The empty string makes blank text read as false. The numeric readings differ: they throw
    // invalid_argument for blank text.
    for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
        if (v == f) return false;
    throw std::invalid_argument(fmt::format("{} cannot be read as a boolean", Quote(text_)));
}

int64_t ConfigValue::LongValue() const {
    if (source_ == ValueSource::StaticValue) return 0;
    std::string_view v = Trim(text_);
    // from_chars accepts a minus sign but no plus, so "+5" needs its sign removed to read as 5.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int64_t out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range(fmt::format("{} is outside the 64-bit integer range", Quote(text_)));
    // The end check refuses partly numeric text: "12abc" and "1.5" both parse as far as the first
    // non-digit and then fail here. "9223372036854775808", one above the maximum, has already
    // thrown out_of_range.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw std::invalid_argument(fmt::format("{} cannot be read as an integer", Quote(text_)));
    return out;
}

double ConfigValue::DoubleValue() const {
    if (source_ == ValueSource::StaticValue) return 0.0;
    std::string_view v = Trim(text_);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    double out = 0;
    auto [end, ec] = ParseDouble(v.data(), v.data() + v.size(), out);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range(fmt::format("{} is outside the range of a double", Quote(text_)));
    // "inf" and "nan" parse without an error, so isfinite is what refuses them. "1e400" is caught
    // above as out of range.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out))
        throw std::invalid_argument(fmt::format("{} cannot be read as a number", Quote(text_)));
    return out;
}

}  // namespace firebase::remote_config
