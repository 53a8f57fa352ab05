#pragma once
// Base of the UI elements that answer the pointer (buttons, sliders, drop-downs, scroll views). The
// UISystem finds the top-most raycast target under a press and hands the press to the nearest control
// on it or above it; a control that is not interactable takes the press and does nothing.
//
// Controls call operations bound in scene data, each "objectPath/Type.Operation" with optional
// space-separated arguments: the first name of the path is looked up across the loaded scenes (active
// objects first), the rest as a path of children, and the operation among those the component lists.
// Bindings are resolved at the moment they run, so they reach objects created after the scene loaded.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UIControl : public Component {
public:
    void Fields(FieldVisitor& v) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // Pointer events in screen pixels. `over`: the release happened over this control.
    virtual void PointerDown(Vec2) {}
    virtual void PointerDrag(Vec2) {}
    virtual void PointerUp(Vec2, bool) {}
    // True for controls that follow a drag themselves rather than leaving it to a scroll view.
    virtual bool KeepsDrag() const { return false; }

protected:
    // Calls the bindings of `field` (`arguments` go to those that name none), then the listeners.
    template <class... Values>
    void Notify(std::string_view field, const std::vector<std::string>& bindings,
                const std::vector<std::function<void(Values...)>>& listeners,
                const std::vector<std::string>& arguments, Values... values) const {
        RunBindings(field, bindings, arguments);
        // A copy: a listener may add listeners.
        const auto due = listeners;
        for (const auto& listener : due) listener(values...);
    }

private:
    void RunBindings(std::string_view field, const std::vector<std::string>& bindings,
                     const std::vector<std::string>& arguments) const;

    bool interactable_ = true;
};

} // namespace engine
