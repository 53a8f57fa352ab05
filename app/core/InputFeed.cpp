#include "app/core/InputFeed.h"

#include <charconv>
#include <cstdio>

namespace app {

namespace {

// The shortest text that reads back as the same float.
std::string Num(float v) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// Run time to the microsecond, trailing zeros cut.
std::string Stamp(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", seconds);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Point(engine::Vec2 p) {
    return Num(p.x) + " " + Num(p.y);
}

} // namespace

bool InputFeed::StartRecording(const std::string& path, const std::string& header, std::string& error) {
    record_.open(path, std::ios::trunc);
    if (!record_) {
        error = "cannot write the input record " + path;
        return false;
    }
    Note(header);
    return true;
}

void InputFeed::Note(const std::string& text) {
    if (record_.is_open()) record_ << "# " << text << "\n";
}

void InputFeed::Record(std::string line) {
    if (!record_.is_open()) return;
    pending_.push_back(std::move(line));
    pendingMouseMove_ = false;
}

void InputFeed::Key(const std::string& name, bool down) {
    if (input_.KeyHeld(name) == down) return; // key repeat
    input_.SetKey(name, down);
    Record("key " + std::string(down ? "down " : "up ") + name);
}

void InputFeed::Button(const std::string& name, bool down) {
    if (input_.ButtonHeld(name) == down) return;
    input_.SetButton(name, down);
    Record("button " + std::string(down ? "down " : "up ") + name);
}

void InputFeed::Axis(const std::string& name, float value) {
    if (input_.Axis(name) == value) return;
    input_.SetAxis(name, value);
    Record("axis " + name + " " + Num(value));
}

void InputFeed::MouseButton(bool down, engine::Vec2 pixels) {
    input_.SetMousePosition(pixels);
    input_.SetMouseButton(0, down);
    Record("mouse " + std::string(down ? "down " : "up ") + Point(pixels));
}

void InputFeed::MouseMove(engine::Vec2 pixels) {
    if (input_.MousePosition() == pixels) return;
    input_.SetMousePosition(pixels);
    if (!record_.is_open()) return;
    // Only where the mouse is at the frame's start counts.
    std::string line = "mouse move " + Point(pixels);
    if (pendingMouseMove_)
        pending_.back() = std::move(line);
    else
        Record(std::move(line));
    pendingMouseMove_ = true;
}

void InputFeed::TouchBegin(int id, engine::Vec2 pixels) {
    input_.TouchBegin(id, pixels);
    Record("touch begin " + std::to_string(id) + " " + Point(pixels));
}

void InputFeed::TouchMove(int id, engine::Vec2 pixels) {
    input_.TouchMove(id, pixels);
    Record("touch move " + std::to_string(id) + " " + Point(pixels));
}

void InputFeed::TouchEnd(int id, engine::Vec2 pixels) {
    input_.TouchEnd(id, pixels);
    Record("touch end " + std::to_string(id) + " " + Point(pixels));
}

void InputFeed::FrameRan(float frameSeconds) {
    if (record_.is_open()) {
        // Stamped halfway into the previous frame: after that frame began and before this one did, so
        // the runner applies them at this frame's start whatever its rounding of the run time.
        const std::string at = Stamp(runTime_ - lastFrame_ * 0.5) + " ";
        for (const auto& line : pending_) record_ << at << line << "\n";
        record_ << at << "frame " << Num(frameSeconds) << "\n";
    }
    pending_.clear();
    pendingMouseMove_ = false;
    runTime_ += frameSeconds;
    lastFrame_ = frameSeconds;
}

void InputFeed::Finish() {
    if (!record_.is_open()) return;
    // Halfway into the last frame: the runner stops right after it.
    record_ << "# replays to here with --seconds " << Stamp(runTime_ - lastFrame_ * 0.5) << "\n";
    record_.close();
}

} // namespace app
