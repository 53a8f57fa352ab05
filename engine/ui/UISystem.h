#pragma once
// The UI's event system. Each frame, in the pointer phase (after the frame steps and the timed
// sequences, before the animators) and whatever the time scale, it turns the
// mouse's left button and touches into presses on the top-most raycast target under them: a press
// released over the control it started on clicks it, sliders follow the pointer, a drag of more than a
// few pixels on a button inside a scroll view scrolls instead, and an open drop-down takes the next
// press. Touches stay visible to game code. At the end of the frame, layout groups place their children.

#include "engine/core/Vec2.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class Dropdown;
class Graphic;
class ScrollRect;
class UIControl;

class UISystem final : public WorldSystem {
public:
    // A press this far (pixels) from where it began is a drag.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr SystemOrder kOrder = SystemOrder::Ui;

    explicit UISystem(World& world) : world_(world) {}

    void PointerEvents() override;
    void EndFrame() override;

    // The top-most shown raycast target at the pixel, or nullptr.
    Graphic* Raycast(Vec2 pixel) const;
    // Keeps one drop-down open at a time.
    void Opened(Dropdown& dropdown);

private:
    struct Pointer {
        int id = 0;
        Vec2 start;
        Ref<UIControl> control;
        Ref<ScrollRect> scroller;
        Ref<Dropdown> list; // pressing an option of this open list
        int option = -1;
        bool scrolling = false;
    };

    UIControl* ControlAt(Vec2 pixel, ScrollRect** scroller) const;
    void Press(int id, Vec2 pixel);
    void Drag(int id, Vec2 pixel);
    void Release(int id, Vec2 pixel, bool cancelled);
    Pointer* Find(int id);

    World& world_;
    std::vector<Pointer> pointers_;
    Ref<Dropdown> open_;
};

} // namespace engine
