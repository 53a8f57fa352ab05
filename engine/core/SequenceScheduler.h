#pragma once
// Runs the world's timed sequences (see Sequence.h): keeps them in start order, resumes the due ones
// once per frame, pauses those whose owner's object is inactive, and ends them with their owner.
// Starting, stopping, looking up and ending a sequence, and ending every sequence of an owner that has
// none, take constant time whatever the number of sequences.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <unordered_map>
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
    void Resume(size_t index);
    void Finish(Entry& entry);
    // Ends the sequence now, or at its next wait when it is the one running.
    void End(Entry& entry);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;                // start order; ended ones keep their place until Compact
    std::unordered_map<uint64_t, size_t> byId_; // running sequences: id -> index in entries_
    std::unordered_map<const Component*, std::vector<uint64_t>> byOwner_;
    size_t ended_ = 0;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

} // namespace engine
