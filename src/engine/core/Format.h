#pragma once
// The number formats the game's texts use, and text made safe for XML and HTML documents.
#include <string>
#include <string_view>

namespace engine::format {

// "F0": no decimals, halves to the even neighbour (12.5 -> "12", 13.5 -> "14").
std::string F0(float v);
// "F<n>" with n decimals.
std::string Fixed(float v, int decimals);
// "{0:00}": at least two digits.
std::string TwoDigits(int v);
// Positional "{0}", "{1}" formats, as the package's log lines use them.
template <class... Args>
std::string Positional(std::string_view format, const Args&... args);
// Text for an XML or HTML document (the race and session reports): & < > " as entities.
std::string EscapeXml(std::string_view text);

}  // namespace engine::format

#include <fmt/format.h>

template <class... Args>
std::string engine::format::Positional(std::string_view format, const Args&... args) {
    return fmt::vformat(format, fmt::make_format_args(args...));
}
