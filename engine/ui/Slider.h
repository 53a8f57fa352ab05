#pragma once
// A horizontal slider between minValue and maxValue, in whole numbers if asked. Setting the value, from
// code or by dragging, clamps (and rounds) it and calls the handlers only when the value really
// changes: the operations bound in scene data (onValueChanged, given the value unless they name an
// argument) and then the run-time listeners. Optional fill and handle rectangles follow the value.

#include "engine/ui/UIControl.h"
#include "engine/ui/UiRect.h"

#include <functional>

namespace engine {

class Slider final : public UIControl {
public:
    void BeforeFirstFrame() override;
    void Fields(FieldVisitor& v) override;
    void Operations(OperationVisitor& ops) override;

    float Value() const { return value_; }
    void SetValue(float value);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;

    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void PointerDown(Vec2 pixel) override { SetValueAt(pixel); }
    void PointerDrag(Vec2 pixel) override { SetValueAt(pixel); }
    bool KeepsDrag() const override { return true; }

private:
    float Constrained(float value) const;
    void SetValueAt(Vec2 pixel);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    std::vector<std::string> onValueChanged_;
    Ref<UiRect> fillRect_;
    Ref<UiRect> handleRect_;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace engine
