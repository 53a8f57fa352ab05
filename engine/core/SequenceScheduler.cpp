#include "engine/core/SequenceScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence ends; the game carries on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Sequence", std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Sequence", "sequence ended by an exception");
    }
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    const Time& t = p.scheduler->GetTime();
    p.wait = Sequence::WaitKind::Seconds;
    p.resumeAt = t.now + seconds;
    p.suspendedFrame = t.frameCount;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Frame;
    p.suspendedFrame = p.scheduler->GetTime().frameCount;
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    entries_.push_back(Entry{nextId_++, h, &owner, Ref<Component>(&owner)});
    const uint64_t id = entries_.back().id;
    // Run synchronously up to the first wait. The vector may grow meanwhile, so find the entry again.
    Resume(entries_.back());
    return {id};
}

void SequenceScheduler::Resume(Entry& entry) {
    const uint64_t id = entry.id;
    Sequence::Handle h = entry.handle;
    entry.running = true;
    h.resume();
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    it->running = false;
    if (h.done() || it->stopRequested) Finish(*it);
}

void SequenceScheduler::Finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    entry.owner = nullptr;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (handle.Empty()) return;
    for (auto& e : entries_) {
        if (e.id != handle.id || !e.handle) continue;
        if (e.running)
            e.stopRequested = true; // a sequence stopping itself ends at its next wait
        else
            Finish(e);
        return;
    }
}

void SequenceScheduler::StopAllOf(const Component& owner) {
    for (auto& e : entries_) {
        if (e.owner != &owner || !e.handle) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(e);
    }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (handle.Empty()) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && e.handle && !e.stopRequested; });
}

size_t SequenceScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

void SequenceScheduler::ResumeDue() {
    if (resuming_) return;
    resuming_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        Component* owner = e.ownerRef.Get();
        if (!owner) {
            Finish(e);
            continue;
        }
        auto& p = e.handle.promise();
        if (!owner->Owner().ActiveInHierarchy()) {
            // Paused: hold the deadline back by the time that passes meanwhile.
            if (p.wait == Sequence::WaitKind::Seconds) p.resumeAt += time_.deltaTime;
            continue;
        }
        if (p.suspendedFrame >= time_.frameCount) continue; // started or suspended this very frame
        if (p.wait == Sequence::WaitKind::Seconds && time_.now < p.resumeAt) continue;
        Resume(entries_[i]);
    }
    resuming_ = false;
    Compact();
}

void SequenceScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
}

} // namespace engine
