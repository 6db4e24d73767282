/*
 * Sends each log line to the live captures, then to the console and an optional file, all from one
 * process-wide state behind one mutex. Write holds that mutex for the whole line, so lines from
 * different threads don't mix within a sink. A capture registers itself on construction and keeps
 * its lines behind a second mutex, which Write takes while holding the first; code that holds a
 * capture's mutex must therefore not log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The mutex guards every other field. captures doesn't own its pointers: LogCapture adds and
// removes itself.
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;
};

// Built on first use, so a line logged during static initialisation finds the state ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Captures come before the enabled test, so they receive lines even while logging is switched
    // off.
    for (LogCapture* capture : s.captures) capture->Append(level, text);
    if (!s.enabled) return;
    if (s.console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        if (level == LogLevel::Info)
            fmt::print(out, "{}\n", text);
        else
            fmt::print(out, "{}: {}\n", ToString(level), text);
        std::fflush(out);
    }
    if (s.file) {
        fmt::print(s.file, "[{}] {}\n", ToString(level), text);
        std::fflush(s.file);
    }
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetConsole(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

bool Log::OpenFile(const std::string& path) {
    // Opened before the old file is closed, so a failed open leaves the current file sink in
    // place.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = f;
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Write appends under this same mutex, so once the destructor holds it no Write is still using
    // this capture.
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching lines, not matches: a line that holds the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
