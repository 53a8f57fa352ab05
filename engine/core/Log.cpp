/*
 * Builds each log line as "tag: message" and hands it to the installed sink, or to standard error
 * when there is none. The info switch affects Write alone; errors always go through. A LogCapture
 * swaps in its own sink and puts the previous one back when destroyed, so nested captures must end
 * in reverse order.
 */
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

bool& InfoShown() {
    static bool shown = true;
    return shown;
}

void Emit(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 2);
    if (!tag.empty()) {
        line.append(tag);
        line.append(": ");
    }
    line.append(message);
    if (auto& sink = CurrentSink()) {
        sink(line);
        return;
    }
    std::cerr << line << '\n';
}
} // namespace

void Log::Write(std::string_view tag, std::string_view message) {
    if (InfoShown()) Emit(tag, message);
}

void Log::Error(std::string_view tag, std::string_view message) {
    Emit(tag, message);
}

void Log::ShowInfo(bool shown) {
    InfoShown() = shown;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// Whole numbers below 1e15 in size print without exponent or decimals, so 12345678 stays whole
// where seven digits would give 1.234568e+07. Infinities and NaN take the second format.
std::string Log::Num(double v) {
    // Short text for messages ("0.5", "12"): seven significant digits, so it need not read back exactly.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    previous_ = Log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
