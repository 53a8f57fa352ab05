/*
 * Tries one pair of texts on every program-driven template in a single world. Actors() picks the
 * templates once per process; Run() makes an instance of each, writes the texts into its main
 * component and passes it through the text check, and only then lets time pass. Complaints from
 * the check are dropped and do not stop the run, so malformed texts reach the running actors as
 * well.
 */
#include "tests/fuzz/ProgramScene.h"

#include "engine/core/Component.h"
#include "engine/core/Quat.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/enemies/ProgramChecker.h"
#include "game/enemies/ProgramProfile.h"
#include "game/mechanisms/ProgrammedPlatform.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"

namespace fuzz {

namespace {
// The ground's top is at y 0, the ledge spans x 10 to 20 with its top at y 4, and the wall stands
// from x 20 to 22. An actor placed at height 1.21 on the ground is therefore at 5.21 on the ledge,
// and programs and zones written for this level depend on these numbers.
constexpr const char* kLevel = R"({"scene": "Programs", "objects": [
  {"name": "controller", "id": "controller",
   "components": [{"type": "SceneController", "player": {"ref": "zarbo"}}]},
  {"name": "Zarbo", "id": "zarbo", "template": "Zarbo", "position": [-6, 1.21, 0],
   "components": [{"type": "PlayerControl",
                   "sceneControl": {"ref": "controller", "component": "SceneController"}}]},
  {"name": "ground", "layer": "Platforms", "tag": "landable", "position": [0, -1, 0],
   "components": [{"type": "BoxCollider", "size": [120, 2]}]},
  {"name": "ledge", "layer": "Platforms", "tag": "landable", "position": [15, 2, 0],
   "components": [{"type": "BoxCollider", "size": [10, 4]}]},
  {"name": "wall", "layer": "Platforms", "tag": "metal", "position": [21, 6, 0],
   "components": [{"type": "BoxCollider", "size": [2, 12]}]},
  {"name": "enemies", "components": [{"type": "EnemyReplenisher"}]}
]})";

// Sets the component's fields from `data` as the scene loader does: values, then references.
void Apply(engine::Component& component, const engine::Json& data, engine::SceneObject& zarbo) {
    engine::JsonFieldReader values(data);
    component.Fields(values);
    engine::JsonFieldReader references(data, engine::JsonFieldReader::Pass::References);
    // Every reference resolves to the player robot, whatever id it names.
    references.SetRefResolver([&zarbo](const std::string&, std::string&) { return &zarbo; });
    component.Fields(references);
}
} // namespace

const std::vector<ProgramScene::Actor>& ProgramScene::Actors() {
    static const std::vector<Actor> actors = [] {
        std::vector<Actor> found;
        for (const std::string& name : FuzzAssets::Get().Templates()) {
            // A name with no "-" is kept whole, because substr accepts npos as a length.
            const std::string component = name.substr(0, name.find('-'));
            // This instance exists only to have its type tested and is dropped at the end of the
            // iteration.
            const auto made = engine::TypeRegistry::Instance().Create(component);
            const bool platform = dynamic_cast<game::ProgrammedPlatform*>(made.get()) != nullptr;
            if (platform || game::ProgramProfile::KindOfComponent(component))
                found.push_back({name, component, platform});
        }
        return found;
    }();
    return actors;
}

void ProgramScene::CheckForEveryKind(std::string_view moveProgram, std::string_view exceptionZones) {
    // The results are not used: the point is that checking ends normally on any text. A new kind
    // has to be added to this list by hand, unlike templates, which Actors() finds.
    for (auto kind : {game::ProgramActorKind::enemyRobot, game::ProgramActorKind::enemyScorpion,
                      game::ProgramActorKind::robotDragonfly, game::ProgramActorKind::robotTracker,
                      game::ProgramActorKind::zarboAutoRobot})
        game::ProgramChecker::Check(kind, moveProgram, exceptionZones);
}

void ProgramScene::Run(std::string_view moveProgram, std::string_view exceptionZones, float seconds) {
    // The level text is constant, so one write serves every later input of the process.
    static const std::string level = FuzzAssets::Get().Put("scenes", "Programs", kLevel);
    FuzzWorld game;
    engine::Scene* scene = game.Load(level);
    engine::SceneObject* host = game.world.Find("enemies");
    engine::SceneObject* zarbo = game.world.Find("Zarbo");
    Require(scene && host && zarbo, "the program level loads");
    const engine::Json data = {{"moveProgram", std::string(moveProgram)},
                               {"exceptionZones", std::string(exceptionZones)},
                               {"_player", {{"ref", "zarbo"}, {"component", "PlayerControl"}}}};
    float enemyX = -14.0f;
    float platformX = -30.0f;
    for (const Actor& actor : Actors()) {
        // A reference, so that the step below advances the right row: enemies stand at -14, -8, -2
        // and so on, platforms hang at -30, -18, -6.
        float& x = actor.platform ? platformX : enemyX;
        engine::SceneObject* made =
            engine::CreateInstance(*scene, actor.templateName, actor.platform ? nullptr : host,
                                   {x, actor.platform ? 8.0f : 1.21f, 0.0f}, engine::Quat::Identity());
        Require(made != nullptr, "the actor's template makes an instance");
        x += actor.platform ? 12.0f : 6.0f;
        for (const auto& component : made->Components()) {
            // Only the main component takes the texts; the template's other components keep their
            // own data.
            if (component->TypeName() != actor.component) continue;
            Apply(*component, data, *zarbo);
            engine::TextCheckRegistry::Instance().Check(*component,
                                                        [](std::string_view, const std::string&) {});
        }
    }
    // No frame has run before this point, so every actor takes its first step with the texts
    // already in place.
    game.Run(seconds);
}

} // namespace fuzz
