#pragma once
// Recent frame costs for the debug overlay: the whole frame, the world's tick and the drawing, each
// averaged over the last second or so, with the worst frame of that window.

#include <array>
#include <cstddef>
#include <string>

namespace app {

class FrameTimes {
public:
    void Add(double frameSeconds, double tickSeconds, double drawSeconds);
    double AverageFrame() const { return Average(frame_); }
    double AverageTick() const { return Average(tick_); }
    double AverageDraw() const { return Average(draw_); }
    double WorstFrame() const;
    // "frame 16.7 ms (worst 18.0)  tick 1.2 ms  draw 3.1 ms"
    std::string Summary() const;

private:
    static constexpr size_t kWindow = 60;
    using Samples = std::array<double, kWindow>;
    double Average(const Samples& s) const;

    Samples frame_{}, tick_{}, draw_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

} // namespace app
