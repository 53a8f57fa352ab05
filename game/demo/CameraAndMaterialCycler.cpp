/*
 * Steps through two lists, cameras and sprite variants, by key, pad button or named operation. The
 * stepping methods search for the next filled entry with NextFilled and hand its index to
 * ShowCamera or ShowVariant, which record it as current and apply it. The next step starts from
 * that recorded index, so both lists keep their own place.
 */
#include "game/demo/CameraAndMaterialCycler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <optional>

namespace game {

ZARBO_COMPONENT(CameraAndMaterialCycler);

namespace {
constexpr const char* kTag = "CameraAndMaterialCycler";
// The desktop program publishes the pad's d-pad as these buttons.
constexpr const char* kPadUp = "joystick button 12";
constexpr const char* kPadDown = "joystick button 13";
constexpr const char* kPadLeft = "joystick button 14";
constexpr const char* kPadRight = "joystick button 15";
constexpr const char* kPadBack = "joystick button 1";

// The next filled entry from `from` going by `step` (+1 or -1), wrapping; nothing when none is filled.
template <class Filled> std::optional<int> NextFilled(int count, int from, int step, Filled filled) {
    // The last pass, i == count, comes back to `from` itself, so a lone filled entry finds itself
    // again. With a count of 0 the body never runs, which also keeps the modulo from dividing by
    // zero.
    for (int i = 1; i <= count; ++i) {
        // The remainder of a negative number is negative in C++, hence the added count: from 0 by
        // -1 in a list of 3 gives -1, then 2.
        const int index = ((from + step * i) % count + count) % count;
        if (filled(index)) return index;
    }
    return std::nullopt;
}
} // namespace

void CameraAndMaterialCycler::Variant::Fields(engine::FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("color", color);
}

void CameraAndMaterialCycler::Fields(engine::FieldVisitor& v) {
    v.Field("cameras", cameras);
    v.Field("display", display);
    v.Field("variants", variants);
    v.Field("currentCamera", currentCamera);
    v.Field("currentVariant", currentVariant);
    v.Field("backScene", backScene);
}

void CameraAndMaterialCycler::Operations(engine::OperationVisitor& ops) {
    ops.Op("NextCamera", [this] { NextCamera(); });
    ops.Op("PreviousCamera", [this] { PreviousCamera(); });
    ops.Op("NextVariant", [this] { NextVariant(); });
    ops.Op("PreviousVariant", [this] { PreviousVariant(); });
    ops.OpInt("ShowCamera", [this](int index) { ShowCamera(index); });
    ops.Op("GoBack", [this] { GoBack(); });
}

// Starts from the entries the scene names, or from the first filled ones after them.
void CameraAndMaterialCycler::BeforeFirstFrame() {
    const int cameraCount = static_cast<int>(cameras.size());
    // The search looks at `from + step` first, so starting one below currentCamera tests
    // currentCamera itself before any other entry.
    if (auto first =
            NextFilled(cameraCount, currentCamera - 1, 1, [this](int i) { return bool(cameras[i]); }))
        ShowCamera(*first);
    const int variantCount = static_cast<int>(variants.size());
    if (auto first = NextFilled(variantCount, currentVariant - 1, 1,
                                [this](int i) { return bool(variants[i].sprite); }))
        ShowVariant(*first);
}

// Read every frame, so the gallery can be looked through while the game stands still.
void CameraAndMaterialCycler::FrameStep() {
    ReadArrowsAndPad();
}

void CameraAndMaterialCycler::ReadArrowsAndPad() {
    const engine::Input& in = engine::InputOf(GetWorld());
    // The tests are independent, so opposite keys going down in the same frame step forward and
    // then back.
    if (in.KeyWentDown("right") || in.ButtonWentDown(kPadRight)) NextCamera();
    if (in.KeyWentDown("left") || in.ButtonWentDown(kPadLeft)) PreviousCamera();
    if (in.KeyWentDown("up") || in.ButtonWentDown(kPadUp)) NextVariant();
    if (in.KeyWentDown("down") || in.ButtonWentDown(kPadDown)) PreviousVariant();
    if (in.KeyWentDown("escape") || in.ButtonWentDown(kPadBack)) GoBack();
}

void CameraAndMaterialCycler::StepCamera(int step) {
    const int count = static_cast<int>(cameras.size());
    // With no filled entry there is nothing to show, and currentCamera keeps its value.
    if (auto next = NextFilled(count, currentCamera, step, [this](int i) { return bool(cameras[i]); }))
        ShowCamera(*next);
}

void CameraAndMaterialCycler::StepVariant(int step) {
    const int count = static_cast<int>(variants.size());
    if (auto next =
            NextFilled(count, currentVariant, step, [this](int i) { return bool(variants[i].sprite); }))
        ShowVariant(*next);
}

void CameraAndMaterialCycler::ShowCamera(int index) {
    // Needed for the ShowCamera operation, which can bring any number; the stepping methods pass
    // only filled entries. A refused index leaves the current camera as it was.
    if (index < 0 || index >= static_cast<int>(cameras.size()) || !cameras[index]) {
        engine::Log::Error(kTag, Owner().Path() + ": no camera at " + std::to_string(index));
        return;
    }
    currentCamera = index;
    // Goes over the whole list, not just the previous camera, so cameras the scene left active are
    // switched off at the first call too.
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
        if (cameras[i]) cameras[i]->Owner().SetActive(i == index);
}

void CameraAndMaterialCycler::ShowVariant(int index) {
    // The index is not checked here, so callers must pass one that NextFilled returned. It is
    // recorded even without a display, so stepping still moves on.
    currentVariant = index;
    if (!display) return;
    display->SetSprite(variants[index].sprite);
    display->SetColor(variants[index].color);
}

void CameraAndMaterialCycler::GoBack() {
    // An empty backScene turns going back off.
    if (!backScene.empty()) GetWorld().RequestLoadScene(backScene);
}

} // namespace game
