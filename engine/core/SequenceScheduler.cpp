/*
 * Owns the coroutine frames of running sequences and drives them in start order. Start takes a
 * frame over and runs it to its first wait; the awaiters write what is awaited into the promise,
 * and ResumeDue reads it back to choose which entries to resume. Finish destroys a frame but
 * leaves its entry as a gap, so the indices in byId_ stay right until Compact closes the gaps
 * after a ResumeDue pass.
 */
#include "engine/core/SequenceScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

// Once this returns, the coroutine goes to its final suspend, so Resume sees done() and finishes
// the entry as for a normal end.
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

// At now = 10.0 a wait of 1.5 gives resumeAt 11.5. A wait of zero or less still lasts until a
// later frame, because ResumeDue tests suspendedFrame before the deadline.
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
    // Must be set before the first resume: the awaiters reach the clock through it.
    h.promise().scheduler = this;
    const uint64_t id = nextId_++;
    byId_.emplace(id, entries_.size());
    byOwner_[&owner].push_back(id);
    entries_.push_back(Entry{id, h, &owner, Ref<Component>(&owner)});
    // Run synchronously up to the first wait.
    Resume(entries_.size() - 1);
    // The sequence may have ended inside Resume already; its id is then in no map, and IsRunning
    // gives false.
    return {id};
}

void SequenceScheduler::Resume(size_t index) {
    Sequence::Handle h = entries_[index].handle;
    entries_[index].running = true;
    h.resume();
    // The vector may have grown meanwhile; indices hold until Compact, which never runs during a resume.
    Entry& entry = entries_[index];
    entry.running = false;
    if (h.done() || entry.stopRequested) Finish(entry);
}

void SequenceScheduler::Finish(Entry& entry) {
    if (!entry.handle) return;
    entry.handle.destroy();
    entry.handle = {};
    byId_.erase(entry.id);
    // The owner pointer serves only as a key here, so this also works after the component is gone.
    if (auto owned = byOwner_.find(entry.owner); owned != byOwner_.end()) {
        std::erase(owned->second, entry.id);
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    entry.owner = nullptr;
    ++ended_;
}

// A coroutine may be destroyed only while suspended, so a running one is flagged and Resume
// finishes it when control comes back.
void SequenceScheduler::End(Entry& entry) {
    if (entry.running)
        entry.stopRequested = true; // a sequence stopping itself ends at its next wait
    else
        Finish(entry);
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (handle.Empty()) return;
    if (auto it = byId_.find(handle.id); it != byId_.end()) End(entries_[it->second]);
}

void SequenceScheduler::StopAllOf(const Component& owner) {
    auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    // Finishing edits the owner's list.
    const std::vector<uint64_t> ids = owned->second;
    for (uint64_t id : ids)
        if (auto it = byId_.find(id); it != byId_.end()) End(entries_[it->second]);
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (handle.Empty()) return false;
    auto it = byId_.find(handle.id);
    return it != byId_.end() && !entries_[it->second].stopRequested;
}

size_t SequenceScheduler::Count() const {
    return byId_.size();
}

void SequenceScheduler::ResumeDue() {
    // A call from inside a running sequence returns here; otherwise its Compact would move entries
    // under the outer pass.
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
        // A sequence that began its wait in frame 7 is passed over until frameCount is 8.
        if (p.suspendedFrame >= time_.frameCount) continue; // started or suspended this very frame
        if (p.wait == Sequence::WaitKind::Seconds && time_.now < p.resumeAt) continue;
        // Comes last because the sequence may start others and grow entries_, which leaves e and p
        // dangling.
        Resume(i);
    }
    resuming_ = false;
    Compact();
}

// With 8 entries, 3 ended ones return here (6 < 8) and 4 go on to compaction.
void SequenceScheduler::Compact() {
    // Once ended entries are half the list, so that each ending costs constant time on average.
    if (ended_ == 0 || ended_ * 2 < entries_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].handle) continue;
        // Survivors slide down without changing order: with gaps at 0 and 2 of four entries,
        // indices 1 and 3 become 0 and 1.
        byId_[entries_[i].id] = kept;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
    ended_ = 0;
}

} // namespace engine
