#pragma once
// Input state under the game's own names, fed by the host (the desktop program or the headless runner)
// and read by game code. Keys ("up", "w", "space", "escape", ...), game-pad buttons
// ("joystick button 0"), named axes in -1..1 ("Horizontal", "LeftStickHorizontal", ...), the mouse in
// pixels (origin bottom-left) and touches with their movement since the last frame.
//
// The host sets raw state at any time; World calls BeginFrame (through InputSystem) at the start of
// each frame, which ramps the keyboard axes and takes the presses and releases since the last frame.
//
// Those edges are seen two ways. Outside physics steps (frame steps, the UI) they belong to their frame.
// Inside a physics step (between BeginStep and EndStep) they are the edges since the last physics step:
// a press in a frame that runs no step waits for the next step, and two steps in one frame see it once.
// Touches that ended unseen likewise wait for the next step. A frame in which no step can run (time
// scale 0) keeps its edges to itself: nothing that samples in physics steps is listening then. A press
// shorter than a frame shows as an edge with the held state already back: ...HeldOrTapped reads both.

#include "engine/core/Vec2.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The kind of device behind the player's last press: what on-screen hints should speak of.
enum class InputDevice { KeyboardAndMouse, GamePad, Touch };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // pixels, origin bottom-left
    Vec2 deltaPosition; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Keyboard axes: "Horizontal" follows the left/right arrows and A/D.
    Input();

    // --- Host side ---
    void SetKey(const std::string& name, bool down);
    void SetButton(const std::string& name, bool down);
    // A raw axis value (game-pad sticks and triggers).
    void SetAxis(const std::string& name, float value);
    // A keyboard-driven axis: `target` is where the keys push it; the value ramps toward it.
    void SetAxisTarget(const std::string& name, float target);
    // Makes keys drive an axis: held negative keys push it to -1, positive ones to +1, both or none to 0.
    void BindKeyAxis(const std::string& axis, std::vector<std::string> negativeKeys,
                     std::vector<std::string> positiveKeys);
    void SetMousePosition(Vec2 pixels) { mouse_ = pixels; }
    void SetMouseButton(int button, bool down);
    void TouchBegin(int id, Vec2 pixels);
    void TouchMove(int id, Vec2 pixels);
    void TouchEnd(int id, Vec2 pixels);
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // Starts a frame of `frameSeconds` (unscaled): updates edges, ramps axes, ages touches.
    // `stepsMayRun` is false while the time scale is 0.
    void BeginFrame(float frameSeconds, bool stepsMayRun = true);
    // Around each physics step (World, through InputSystem): the edges and touches it is shown.
    void BeginStep();
    void EndStep();

    // --- Game side ---
    bool KeyHeld(const std::string& name) const { return keys_.contains(name); }
    bool KeyWentDown(const std::string& name) const { return Seen().keysDown.contains(name); }
    bool KeyWentUp(const std::string& name) const { return Seen().keysUp.contains(name); }
    bool KeyHeldOrTapped(const std::string& name) const { return KeyHeld(name) || KeyWentDown(name); }
    bool ButtonHeld(const std::string& name) const { return buttons_.contains(name); }
    bool ButtonWentDown(const std::string& name) const { return Seen().buttonsDown.contains(name); }
    bool ButtonWentUp(const std::string& name) const { return Seen().buttonsUp.contains(name); }
    bool ButtonHeldOrTapped(const std::string& name) const {
        return ButtonHeld(name) || ButtonWentDown(name);
    }
    float Axis(const std::string& name) const;
    Vec2 MousePosition() const { return mouse_; }
    bool MouseHeld(int button) const { return mouseButtons_.contains(button); }
    bool MouseWentDown(int button) const { return Seen().mouseDown.contains(button); }
    bool MouseWentUp(int button) const { return Seen().mouseUp.contains(button); }
    bool MouseHeldOrTapped(int button) const { return MouseHeld(button) || MouseWentDown(button); }
    int TouchCount() const { return static_cast<int>(Touches().size()); }
    const Touch& GetTouch(int index) const { return Touches().at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return inStep_ ? stepTouches_ : touches_; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Keys and mouse buttons count as the keyboard, pad buttons and sticks pushed past half way as the
    // pad, a finger as touch. The keyboard until anything else is used.
    InputDevice LastDevice() const { return lastDevice_; }
    // True from the first touch on, for as long as this input lives (the program's session).
    bool TouchSeen() const { return touchSeen_; }

    // How fast keyboard axes move toward their target and fall back, in units per second.
    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kAxisGravity = 3.0f;

private:
    struct RampedAxis {
        float value = 0.0f;
        float target = 0.0f;
    };
    struct KeyAxis {
        std::string axis;
        std::vector<std::string> negative;
        std::vector<std::string> positive;
    };
    void UpdateKeyAxes();

    struct PendingTouch {
        int id;
        Vec2 position;
        enum class Kind { Begin, Move, End } kind;
    };
    // Presses and releases of keys, buttons and mouse buttons over some span of time.
    struct Edges {
        std::set<std::string> keysDown, keysUp, buttonsDown, buttonsUp;
        std::set<int> mouseDown, mouseUp;
        void Add(const Edges& more);
        void Clear();
    };
    const Edges& Seen() const { return inStep_ ? stepEdges_ : frameEdges_; }
    void AgeTouches(bool stepsMayRun);

    std::set<std::string> keys_, buttons_;
    std::set<int> mouseButtons_;
    Edges pendingEdges_; // since the last frame began
    Edges frameEdges_;   // this frame's
    Edges stepEdges_;    // since the last physics step
    bool inStep_ = false;
    std::map<std::string, float> axes_;
    std::map<std::string, RampedAxis> ramped_;
    std::vector<Touch> touches_;
    std::vector<PendingTouch> pendingTouches_;
    std::vector<Touch> unseenEndedTouches_; // ended in an earlier frame that ran no step
    std::set<int> endedTouchesSeen_;        // fingers whose end this frame a step has seen
    std::vector<Touch> stepTouches_;
    std::vector<KeyAxis> keyAxes_;
    Vec2 mouse_;
    InputDevice lastDevice_ = InputDevice::KeyboardAndMouse;
    bool touchSeen_ = false;
    int width_ = 1280;
    int height_ = 720;
};

} // namespace engine
