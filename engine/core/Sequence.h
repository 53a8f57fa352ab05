#pragma once
// Timed sequences as C++20 coroutines. A sequence is a member function returning Sequence that waits with
//   co_await WaitSeconds{t};   // t seconds of game time (frozen while the time scale is 0)
//   co_await NextFrame{};      // until the next frame
// Component::StartSequence runs it at once up to its first wait and returns a handle; the world resumes
// due sequences once per frame after the frame steps. A sequence whose owner's object is inactive is
// paused (its pending wait is held back by the time it spent paused) and resumes once the object is
// active again. Stopping an ended or empty handle does nothing.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class SequenceScheduler;

struct SequenceHandle {
    uint64_t id = 0;
    bool Empty() const { return id == 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    enum class WaitKind { None, Frame, Seconds };

    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;       // game time, for Seconds
        uint64_t suspendedFrame = 0; // frame index when the wait began

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
