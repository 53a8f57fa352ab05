#pragma once
// A push button: a press released over it clicks it, which calls the operations bound in scene data
// (onClick) and then the listeners connected at run time, in the order they were added.

#include "engine/ui/UIControl.h"

#include <functional>

namespace engine {

class Button final : public UIControl {
public:
    void Fields(FieldVisitor& v) override;
    void Operations(OperationVisitor& ops) override;

    // Appends; earlier listeners stay.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Click();

    void PointerUp(Vec2, bool over) override;

private:
    std::vector<std::string> onClick_;
    std::vector<std::function<void()>> listeners_;
};

} // namespace engine
