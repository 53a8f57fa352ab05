/*
 * Gives a level the colours and backdrop of its category. Dress turns the category number into a
 * look name, loads that look and hands its surfaces to the platform meshes. When it is also given
 * an InputControl and the look has layers, it swaps that control's backgrounds for the layers, so
 * the control's background scaling works on the new ones.
 */
#include "game/level/CategoryLook.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/BackdropLayer.h"
#include "engine/render/MeshShape.h"
#include "game/input/InputControl.h"
#include "game/progress/LevelStats.h"

#include <cctype>

namespace game {

// Lower-cases letters and digits and turns each run of other characters into one hyphen, with none
// at either end: "Ice & Fire!" becomes "ice-fire". A title without letters or digits gives an
// empty name, which Dress treats as no category.
std::string CategoryLook::LookName(int category) {
    const std::string title = LevelStats::CategoryName(category);
    std::string name;
    for (const char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name;
}

std::shared_ptr<const engine::SceneLook> CategoryLook::Dress(engine::Scene& level, int category,
                                                             InputControl* framing) {
    if (!level.GetWorld().HasAssets()) return nullptr;
    const std::string name = LookName(category);
    if (name.empty()) {
        engine::Log::Write("QK", "level " + level.Name() + ": look category " + std::to_string(category) +
                                     " names no category; the level keeps its own colours");
        return nullptr;
    }
    auto look = engine::SceneLook::Load(level.GetWorld().Assets(), name);
    DressPieces(level, look);
    if (framing && !look->Layers().empty()) RaiseBackdrop(level, name, *look, *framing);
    return look;
}

void CategoryLook::DressPieces(engine::Scene& level, const std::shared_ptr<const engine::SceneLook>& look) {
    const int platforms = engine::Layers::NameToLayer("Platforms");
    level.GetWorld().ForEachRegistered<engine::MeshShape>([&](engine::MeshShape& mesh) {
        const engine::SceneObject& piece = mesh.Owner();
        // The walk covers meshes of the whole world, so those of other scenes must be passed over
        // here.
        if (&piece.GetScene() != &level || piece.Layer() != platforms || !mesh.TakesSceneLook()) return;
        // Shares the look's lifetime: the surface lives inside it.
        mesh.SetSurface(std::shared_ptr<const engine::SurfaceLook>(look, &look->ForTag(piece.Tag())));
    });
}

// The look's layers stand where the level's own backgrounds stood, which are hidden.
void CategoryLook::RaiseBackdrop(engine::Scene& level, const std::string& name, const engine::SceneLook& look,
                                 InputControl& framing) {
    // Hidden before the list is cleared, since the list is what leads to them here.
    for (const auto& background : framing.backgrounds)
        if (background) background->SetActive(false);
    framing.backgrounds.clear();
    engine::World& world = level.GetWorld();
    engine::SceneObject* backdrop = world.CreateObject("Backdrop", nullptr, &level);
    for (size_t i = 0; i < look.Layers().size(); ++i) {
        engine::SceneObject* layer = world.CreateObject("layer-" + std::to_string(i), backdrop);
        // Only the depth matters for good: InputControl's background scaling moves x and y to the
        // level's centre and keeps z.
        layer->GetTransform().SetPosition({0.0f, 0.0f, look.Layers()[i].depth});
        layer->AddComponent<engine::BackdropLayer>()->Use(name, static_cast<int>(i));
        framing.backgrounds.emplace_back(layer);
    }
}

} // namespace game
