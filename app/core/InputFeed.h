#pragma once
// The one way device input reaches the engine: the program's event handling calls these, each call sets
// engine::Input, and, while recording, is written as a line of the runner's input format so that a
// played run replays headless.

#include "engine/core/Vec2.h"
#include "engine/input/Input.h"

#include <fstream>
#include <string>
#include <vector>

namespace app {

class InputFeed {
public:
    explicit InputFeed(engine::Input& input) : input_(input) {}

    // Writes every later event to `path`, with `header` as a comment line first. False with `error` set
    // when the file cannot be made.
    bool StartRecording(const std::string& path, const std::string& header, std::string& error);

    // A comment line in the record, written at once.
    void Note(const std::string& text);

    // Key names are the engine's: "up", "w", "space", "escape", "left", ...
    void Key(const std::string& name, bool down);
    void Button(const std::string& name, bool down);
    void Axis(const std::string& name, float value);
    // The left mouse button, the one the game reads.
    void MouseButton(bool down, engine::Vec2 pixels);
    void MouseMove(engine::Vec2 pixels);
    void TouchBegin(int id, engine::Vec2 pixels);
    void TouchMove(int id, engine::Vec2 pixels);
    void TouchEnd(int id, engine::Vec2 pixels);

    // Called after each frame of `frameSeconds` ran: the events before it took effect at its start and
    // are written stamped so that the runner applies them there too, with the frame's length.
    void FrameRan(float frameSeconds);
    // Ends the record with a comment giving the --seconds that replays it to here; also done on
    // destruction.
    void Finish();
    ~InputFeed() { Finish(); }

private:
    void Record(std::string line);

    engine::Input& input_;
    std::ofstream record_;
    std::vector<std::string> pending_; // this frame's event lines without their time
    bool pendingMouseMove_ = false;    // the last pending line is a mouse move, replaced by a later one
    double runTime_ = 0.0;             // start of the coming frame: the sum of frame lengths so far
    float lastFrame_ = 0.0f;
};

} // namespace app
