#pragma once
// The logger: one line per message, the tag first when there is one. Lines go to stderr by default;
// tests and tools may install a sink to capture them.
//
// Two levels: informative lines (Write: what the game reports as it runs) and errors (Error: bad content,
// a file or device that fails). A program may hide the informative ones (the desktop program does unless
// asked to be verbose); errors always pass.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view tag, std::string_view message);
    static void Write(std::string_view message) { Write({}, message); }
    static void Error(std::string_view tag, std::string_view message);

    // Whether informative lines reach the output (true until a program says otherwise).
    static void ShowInfo(bool shown);

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);

    // Formatting helpers for messages built by concatenation.
    static std::string Bool(bool b) { return b ? "True" : "False"; }
    static std::string Num(double v);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

} // namespace engine
