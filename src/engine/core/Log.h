#pragma once
// The engine log: plain lines with a level. Thread-safe; any thread may log.
#include <fmt/format.h>

#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Formatted(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Formatted(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Formatted(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    // Formats on the stack (a line that fits fmt's inline buffer never touches the heap: logs
    // are written mid-race) and writes the line.
    template <class... Args>
    static void Formatted(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
        Write(level, std::string_view(text.data(), text.size()));
    }

    // Sinks. The console sink is on by default; the file sink appends.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetConsole(bool enabled);
    static bool OpenFile(const std::string& path);
    static void CloseFile();
};

// Captures every line written while it lives (tests read them). Nested captures all receive lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
