/*
 * Keeps the timings of the last 60 frames in three ring buffers that share one write index and one
 * count, and works out averages and the worst frame when asked.
 */
#include "app/core/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace app {

void FrameTimes::Add(double frameSeconds, double tickSeconds, double drawSeconds) {
    frame_[next_] = frameSeconds;
    tick_[next_] = tickSeconds;
    draw_[next_] = drawSeconds;
    next_ = (next_ + 1) % kWindow;
    // Slots fill from 0 up, so the first count_ entries are the valid ones both before and after
    // the index wraps.
    count_ = std::min(count_ + 1, kWindow);
}

double FrameTimes::Average(const Samples& s) const {
    return count_ == 0 ? 0.0
                       : std::accumulate(s.begin(), s.begin() + static_cast<ptrdiff_t>(count_), 0.0) / count_;
}

double FrameTimes::WorstFrame() const {
    return count_ == 0 ? 0.0
                       : *std::max_element(frame_.begin(), frame_.begin() + static_cast<ptrdiff_t>(count_));
}

std::string FrameTimes::Summary() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "frame %.1f ms (worst %.1f)  tick %.2f ms  draw %.2f ms",
                  AverageFrame() * 1e3, WorstFrame() * 1e3, AverageTick() * 1e3, AverageDraw() * 1e3);
    return buf;
}

} // namespace app
