/*
 * Gathers the host's raw events and hands them to game code in two time scales, whole frames and
 * physics steps. The setters change the held state at once but only queue edges and touches;
 * BeginFrame then moves the queues into what the frame and the next step see, ramps the keyboard
 * axes and ages the touches. BeginStep and EndStep must bracket each physics step, because inStep_
 * selects which set of edges and touches the getters read and EndStep uses up what the step was
 * shown.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Records a press or release for the next frame's edges; the held state changes at once.
template <class Key>
void SetHeld(std::set<Key>& held, std::set<Key>& pendingDown, std::set<Key>& pendingUp, const Key& name,
             bool down) {
    // A repeated press of a name already held, or a release of one not held, changes nothing and
    // makes no edge. A press and release between two frames leave the name in both pending sets,
    // though it is no longer held.
    if (down && !held.contains(name)) {
        held.insert(name);
        pendingDown.insert(name);
    } else if (!down && held.contains(name)) {
        held.erase(name);
        pendingUp.insert(name);
    }
}

// A stick or trigger pushed this far is the player's hand on the pad, not drift.
constexpr float kDeliberateAxis = 0.5f;

bool Over(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
} // namespace

void Input::Edges::Add(const Edges& more) {
    keysDown.insert(more.keysDown.begin(), more.keysDown.end());
    keysUp.insert(more.keysUp.begin(), more.keysUp.end());
    buttonsDown.insert(more.buttonsDown.begin(), more.buttonsDown.end());
    buttonsUp.insert(more.buttonsUp.begin(), more.buttonsUp.end());
    mouseDown.insert(more.mouseDown.begin(), more.mouseDown.end());
    mouseUp.insert(more.mouseUp.begin(), more.mouseUp.end());
}

void Input::Edges::Clear() {
    *this = Edges{};
}

Input::Input() {
    BindKeyAxis("Horizontal", {"left", "a"}, {"right", "d"});
}

void Input::SetKey(const std::string& name, bool down) {
    // Only presses choose the device; a release says nothing about what the player has moved on
    // to.
    if (down) lastDevice_ = InputDevice::KeyboardAndMouse;
    SetHeld(keys_, pendingEdges_.keysDown, pendingEdges_.keysUp, name, down);
    UpdateKeyAxes();
}

void Input::BindKeyAxis(const std::string& axis, std::vector<std::string> negativeKeys,
                        std::vector<std::string> positiveKeys) {
    keyAxes_.push_back({axis, std::move(negativeKeys), std::move(positiveKeys)});
    // Run at once so that keys already held drive the new axis without waiting for another key
    // event.
    UpdateKeyAxes();
}

void Input::UpdateKeyAxes() {
    auto anyHeld = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return keys_.contains(k); });
    };
    for (const auto& binding : keyAxes_) {
        // With both sides held this is 1 - 1 = 0, so opposite keys cancel; two keys on the same
        // side still give 1, not 2.
        const float target =
            (anyHeld(binding.positive) ? 1.0f : 0.0f) - (anyHeld(binding.negative) ? 1.0f : 0.0f);
        SetAxisTarget(binding.axis, target);
    }
}

void Input::SetButton(const std::string& name, bool down) {
    if (down) lastDevice_ = InputDevice::GamePad;
    SetHeld(buttons_, pendingEdges_.buttonsDown, pendingEdges_.buttonsUp, name, down);
}

void Input::SetAxis(const std::string& name, float value) {
    // The size is what counts, so -0.5 switches to the pad as 0.5 does, while 0.3 is stored below
    // but leaves the device alone.
    if (std::fabs(value) >= kDeliberateAxis) lastDevice_ = InputDevice::GamePad;
    axes_[name] = std::clamp(value, -1.0f, 1.0f);
}

void Input::SetAxisTarget(const std::string& name, float target) {
    ramped_[name].target = std::clamp(target, -1.0f, 1.0f);
}

void Input::SetMouseButton(int button, bool down) {
    if (down) lastDevice_ = InputDevice::KeyboardAndMouse;
    SetHeld(mouseButtons_, pendingEdges_.mouseDown, pendingEdges_.mouseUp, button, down);
}

void Input::TouchBegin(int id, Vec2 pixels) {
    lastDevice_ = InputDevice::Touch;
    touchSeen_ = true;
    // Touch events wait in a queue, so the touch list does not change under game code in the
    // middle of a frame.
    pendingTouches_.push_back({id, pixels, PendingTouch::Kind::Begin});
}
void Input::TouchMove(int id, Vec2 pixels) {
    pendingTouches_.push_back({id, pixels, PendingTouch::Kind::Move});
}
void Input::TouchEnd(int id, Vec2 pixels) {
    pendingTouches_.push_back({id, pixels, PendingTouch::Kind::End});
}

float Input::Axis(const std::string& name) const {
    // A keyboard value other than 0 wins over the raw axis of the same name. At exactly 0 the raw
    // value shows through, so an idle keyboard does not mask the stick.
    if (auto it = ramped_.find(name); it != ramped_.end() && it->second.value != 0.0f)
        return it->second.value;
    if (auto it = axes_.find(name); it != axes_.end()) return it->second;
    if (auto it = ramped_.find(name); it != ramped_.end()) return it->second.value;
    return 0.0f;
}

void Input::BeginFrame(float frameSeconds, bool stepsMayRun) {
    // The frame's edges are replaced, while the step's edges add up over frames that run no step.
    // Both must take the pending edges before those are cleared.
    frameEdges_ = pendingEdges_;
    if (stepsMayRun)
        stepEdges_.Add(pendingEdges_);
    else
        stepEdges_.Clear();
    pendingEdges_.Clear();

    // Keyboard axes move toward their target, and fall back to 0 faster when reversing.
    for (auto& [name, axis] : ramped_) {
        const float rate =
            axis.target == 0.0f || axis.target * axis.value < 0.0f ? kAxisGravity : kAxisSensitivity;
        // For value 0.9, target -1 and a frame of 0.1 s, the step is 3 * 0.1 = 0.3: the value
        // snaps to 0 and then moves to -0.3 within the same frame.
        const float step = rate * frameSeconds;
        if (axis.target * axis.value < 0.0f) axis.value = 0.0f; // reversing snaps through zero
        // Landing on the target when it is within one step prevents overshoot and jitter around
        // it, and lets a released axis reach the exact 0 that Axis tests for.
        if (std::fabs(axis.target - axis.value) <= step)
            axis.value = axis.target;
        else
            axis.value += axis.target > axis.value ? step : -step;
    }

    AgeTouches(stepsMayRun);
}

void Input::AgeTouches(bool stepsMayRun) {
    // Drop the ended touches, keeping those no step saw for the next one; age the rest; then apply this
    // frame's events in order.
    if (!stepsMayRun) unseenEndedTouches_.clear();
    // This must come before the seen set is cleared and the ended touches are erased, since it
    // needs both to tell which endings no step was shown.
    for (const Touch& t : touches_)
        if (stepsMayRun && Over(t) && !endedTouchesSeen_.contains(t.fingerId))
            unseenEndedTouches_.push_back(t);
    endedTouchesSeen_.clear();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), Over), touches_.end());
    for (auto& t : touches_) {
        // Touches left over from the last frame start as still; only this frame's events below
        // give them movement or an ending.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const auto& e : pendingTouches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
        case PendingTouch::Kind::Begin:
            if (it == touches_.end()) touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            break;
        case PendingTouch::Kind::Move:
            if (it != touches_.end()) {
                // Several moves in one frame add up: from x = 10 to 14 to 20 gives a delta of 10.
                // Events for a finger not in the list are dropped.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that began this frame stays Began even if it also moved, so its start is
                // not hidden from readers.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case PendingTouch::Kind::End:
            if (it != touches_.end()) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Ended;
            }
            break;
        }
    }
    pendingTouches_.clear();
}

// A step is shown the touches that ended unseen before this frame, then this frame's, less the ended
// ones an earlier step of the frame has seen.
void Input::BeginStep() {
    inStep_ = true;
    stepTouches_ = unseenEndedTouches_;
    for (const Touch& t : touches_)
        if (!Over(t) || !endedTouchesSeen_.contains(t.fingerId)) stepTouches_.push_back(t);
}

void Input::EndStep() {
    inStep_ = false;
    stepEdges_.Clear();
    unseenEndedTouches_.clear();
    // If finger 3 ends in a frame with two steps, the first step shows it and records it here, the
    // second leaves it out, and the next AgeTouches does not carry it over.
    for (const Touch& t : touches_)
        if (Over(t)) endedTouchesSeen_.insert(t.fingerId);
}

} // namespace engine
