#include "tests/fuzz/ProgramScene.h"

#include "engine/data/JsonText.h"
#include "game/enemies/ProgramChecker.h"
#include "game/enemies/ProgramProfile.h"
#include "tests/fuzz/FuzzAssets.h"

namespace fuzz {

namespace {
// As a JSON string: bytes that are not UTF-8 become U+FFFD, as a designer's editor would save them.
std::string Quoted(std::string_view text) {
    return engine::Json(std::string(text)).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}
} // namespace

const std::vector<std::string>& ProgramScene::Actors() {
    static const std::vector<std::string> actors = [] {
        std::vector<std::string> found;
        for (const std::string& name : FuzzAssets::Get().Templates())
            if (game::ProgramProfile::KindOfComponent(name)) found.push_back(name);
        return found;
    }();
    return actors;
}

void ProgramScene::CheckForEveryKind(std::string_view moveProgram, std::string_view exceptionZones) {
    for (auto kind : {game::ProgramActorKind::enemyRobot, game::ProgramActorKind::enemyScorpion,
                      game::ProgramActorKind::robotDragonfly, game::ProgramActorKind::robotTracker,
                      game::ProgramActorKind::zarboAutoRobot})
        game::ProgramChecker::Check(kind, moveProgram, exceptionZones);
}

std::string ProgramScene::Text(std::string_view moveProgram, std::string_view exceptionZones) {
    std::string text = R"({"scene": "Programs", "objects": [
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
  {"name": "enemies", "components": [{"type": "EnemyReplenisher"}], "children": [)";
    float x = -14.0f;
    for (size_t i = 0; i < Actors().size(); ++i, x += 6.0f) {
        const std::string& actor = Actors()[i];
        text += (i == 0 ? "\n" : ",\n");
        text += R"(    {"name": ")" + actor + R"(", "template": ")" + actor + R"(", "position": [)" +
                std::to_string(x) + R"(, 1.21, 0], "components": [{"type": ")" + actor +
                R"(", "_player": {"ref": "zarbo", "component": "PlayerControl"}, "moveProgram": )" +
                Quoted(moveProgram) + R"(, "exceptionZones": )" + Quoted(exceptionZones) + "}]}";
    }
    return text + "]}\n]}\n";
}

} // namespace fuzz
