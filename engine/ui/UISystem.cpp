/*
 * Turns mouse and touch input into presses, drags and releases, each tracked by id in pointers_.
 * Press fixes what the pointer acts on: an option of the open list, or the control and scroll view
 * that ControlAt finds through Raycast. Drag and Release then work with that record wherever the
 * pointer goes, though Drag may hand it over to the scroll view. The targets are held as Refs and
 * looked up again at each step, so one that no longer resolves is skipped.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

namespace {
// The mouse shares pointers_ with the touches, so its id must differ from every finger id.
constexpr int kMousePointer = -1;
} // namespace

void UISystem::PointerEvents() {
    const Input& input = InputOf(world_);
    const Vec2 mouse = input.MousePosition();
    if (input.MouseWentDown(0))
        Press(kMousePointer, mouse);
    else if (input.MouseHeld(0))
        Drag(kMousePointer, mouse);
    // Tested apart from the press, so a button that goes down and up within one frame still gets
    // both events.
    if (input.MouseWentUp(0)) Release(kMousePointer, mouse, false);

    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            Press(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Drag(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
            // A tap that began and ended within one frame is seen only as ended.
            if (!Find(t.fingerId)) Press(t.fingerId, t.position);
            Release(t.fingerId, t.position, false);
            break;
        case TouchPhase::Canceled:
            Release(t.fingerId, t.position, true);
            break;
        }
    }
}

void UISystem::EndFrame() {
    world_.ForEachRegistered<RowLayout>([](RowLayout& group) {
        if (group.IsActiveAndEnabled()) group.Layout();
    });
}

Graphic* UISystem::Raycast(Vec2 pixel) const {
    const std::vector<Canvas*> canvases = Canvas::Shown(world_);
    // Both lists are walked from the back, so later canvases, and later graphics within a canvas,
    // win where they overlap.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Graphic*> graphics = (*canvas)->ShownGraphics();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->RaycastTarget() && (*g)->Rect().Frame().Contains(pixel)) return *g;
    }
    return nullptr;
}

UIControl* UISystem::ControlAt(Vec2 pixel, ScrollRect** scroller) const {
    *scroller = nullptr;
    Graphic* hit = Raycast(pixel);
    if (!hit) return nullptr;
    // The nearest control on the hit object or above it decides; the nearest scroll view may take a drag.
    UIControl* control = nullptr;
    bool decided = false;
    for (SceneObject* o = &hit->Owner(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* u = dynamic_cast<UIControl*>(c.get());
            if (!u || !u->IsActiveAndEnabled()) continue;
            if (!decided) {
                // A control that is not interactable still decides, leaving control null, so the
                // press does not fall through to a parent. The walk goes on only to look for a
                // scroll view.
                decided = true;
                if (u->Interactable()) control = u;
            }
            if (auto* s = dynamic_cast<ScrollRect*>(u); s && !*scroller && s->Interactable()) *scroller = s;
        }
        // Checked after the object's own components, so controls on the canvas object itself still
        // count.
        if (o->Find<Canvas>()) break;
    }
    return control;
}

UISystem::Pointer* UISystem::Find(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

void UISystem::Opened(Dropdown& dropdown) {
    if (Dropdown* other = open_.Get(); other && other != &dropdown) other->Hide();
    open_ = &dropdown;
}

void UISystem::Press(int id, Vec2 pixel) {
    // Drops a press left over under the same id, so Find has a single match.
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; }),
        pointers_.end());
    Pointer pointer;
    pointer.id = id;
    pointer.start = pixel;
    // An open list takes the press: an option is chosen on release, anything else just closes it.
    if (Dropdown* open = open_.Get(); open && open->IsExpanded()) {
        pointer.option = open->OptionAt(pixel);
        if (pointer.option >= 0)
            pointer.list = open;
        else
            open->Hide();
        pointers_.push_back(pointer);
        return;
    }
    ScrollRect* scroller = nullptr;
    UIControl* control = ControlAt(pixel, &scroller);
    pointer.control = control;
    pointer.scroller = scroller;
    // Recorded before PointerDown, which can run handlers: a slider, for one, notifies its
    // listeners at once.
    pointers_.push_back(pointer);
    if (control) control->PointerDown(pixel);
}

void UISystem::Drag(int id, Vec2 pixel) {
    Pointer* pointer = Find(id);
    if (!pointer || pointer->list) return;
    UIControl* control = pointer->control.Get();
    const bool keeps = control && control->KeepsDrag();
    // A control that keeps its drag, such as a slider, is never taken over. A press directly on a
    // scroll view needs no threshold either, as the view is itself the control.
    if (!keeps && !pointer->scrolling && (pixel - pointer->start).Length() >= kDragThreshold) {
        if (ScrollRect* scroller = pointer->scroller.Get()) {
            pointer->scrolling = true;
            pointer->control = scroller;
            // Starting from the original press point makes the next PointerDrag cover the distance
            // already travelled: a press at x = 100 now at 112 moves the content by up to 12
            // pixels.
            scroller->PointerDown(pointer->start);
            control = scroller;
        }
    }
    if (control && control->KeepsDrag()) control->PointerDrag(pixel);
}

void UISystem::Release(int id, Vec2 pixel, bool cancelled) {
    Pointer* found = Find(id);
    if (!found) return;
    // Copied because the erase invalidates found, and because the handlers called below may change
    // pointers_.
    const Pointer pointer = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    if (cancelled) return;
    if (Dropdown* list = pointer.list.Get()) {
        // The option counts only if the release is on the one that was pressed; otherwise the list
        // stays open.
        if (list->OptionAt(pixel) == pointer.option) list->Choose(pointer.option);
        return;
    }
    UIControl* control = pointer.control.Get();
    if (!control) return;
    ScrollRect* scroller = nullptr;
    // After scrolling, control is the scroll view, and over stays false, so the button where the
    // drag began is not clicked.
    const bool over = !pointer.scrolling && ControlAt(pixel, &scroller) == control;
    control->PointerUp(pixel, over);
}

} // namespace engine
