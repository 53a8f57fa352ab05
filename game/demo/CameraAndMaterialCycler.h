#pragma once
// For show scenes: the left and right arrows (and the pad's d-pad) step through a list of cameras, the
// up and down arrows through the looks of one display object, each a sprite with its tint. Both lists
// wrap at their ends and pass over empty entries; an empty list is never stepped. A camera is shown by
// making its object alone active, so what hangs below it (a name plate) comes and goes with it. Escape or the
// pad's B goes back to `backScene`.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class SpriteRenderer;
} // namespace engine

namespace game {

class CameraAndMaterialCycler final : public engine::Component {
public:
    // One look of the display object; an entry without a sprite is empty.
    struct Variant {
        engine::AssetRef<engine::Sprite> sprite;
        engine::Color color = engine::Color::White();

        void Fields(engine::FieldVisitor& v);
    };

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void NextCamera() { StepCamera(1); }
    void PreviousCamera() { StepCamera(-1); }
    void NextVariant() { StepVariant(1); }
    void PreviousVariant() { StepVariant(-1); }
    // Shows the camera at `index` alone; an index out of range or an empty entry is reported and ignored.
    void ShowCamera(int index);
    void GoBack();

    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Ref<engine::SpriteRenderer> display;
    std::vector<Variant> variants;
    int currentCamera = 0;
    int currentVariant = 0;
    std::string backScene = "StartScreen";

private:
    void StepCamera(int step);
    void StepVariant(int step);
    void ShowVariant(int index);
    void ReadArrowsAndPad();
};

} // namespace game
