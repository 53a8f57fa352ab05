#pragma once
// A drop-down list of authored options. Clicking it opens the list below it (above when there is no
// room), drawn over every canvas; choosing an option selects it and closes the list, and any other press
// just closes it. The selected index changes only to a real option, and a real change, from code or by
// a choice, calls the operations bound in scene data (onValueChanged, given the index unless they name
// an argument) and then the run-time listeners.

#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControl.h"

#include <functional>

namespace engine {

class Dropdown final : public UIControl {
public:
    void BeforeFirstFrame() override;
    void OnDisabled() override { Hide(); }
    void Fields(FieldVisitor& v) override;
    void Operations(OperationVisitor& ops) override;

    int Value() const { return value_; }
    void SetValue(int index);
    const std::vector<std::string>& Options() const { return options_; }
    void AddListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // Selects the option and closes the list.
    void Choose(int index);
    // The option under the pixel in the open list, or -1.
    int OptionAt(Vec2 pixel) const;
    void DrawOptions(DrawList& out) const;

    void PointerUp(Vec2, bool over) override;

private:
    int Constrained(int index) const;
    // The pixel box of option i in the open list.
    void OptionBox(int i, Vec2& min, Vec2& max) const;
    void UpdateCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    std::vector<std::string> onValueChanged_;
    Ref<Text> captionText_;
    std::vector<std::function<void(int)>> listeners_;
    bool expanded_ = false;
};

} // namespace engine
