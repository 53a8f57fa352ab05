#pragma once
// Runs the world's timed sequences (see Sequence.h): keeps them in start order, resumes the due ones
// once per frame, pauses those whose owner's object is inactive, and ends them with their owner.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
struct Time;

class SequenceScheduler {
public:
    explicit SequenceScheduler(const Time& time) : time_(time) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t Count() const;

    // Resumes every due sequence once; sequences started meanwhile wait for the next frame.
    void ResumeDue();

    // Used by the awaiters.
    const Time& GetTime() const { return time_; }

private:
    struct Entry {
        uint64_t id = 0;
        Sequence::Handle handle;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        bool running = false;
        bool stopRequested = false;
    };
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

} // namespace engine
