/*
 * Builds a heavier copy of Level-0 by editing its JSON and saving it under a new name.
 * WriteScaledScene parses the level, hands its "objects" array to the one adder that fits the
 * kind, and dumps the result. Pickups and static blocks are spread by Band::Fill over a fixed
 * rectangle, while enemies stand in a row on floor pieces made for them. The adders hold pointers
 * into JSON arrays, which growing the array can invalidate, so the order of insertions matters.
 */
#include "bench/support/ScaledScenes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace bench {

namespace {

using Json = nlohmann::ordered_json;

// A band of the level, filled row by row with `count` evenly spaced points.
struct Band {
    float left, bottom, right, top;

    // Chooses a grid of nearly square cells and calls place at cell centres, left to right and
    // from the bottom up. For 300 points in the 170 by 19 pickup band, sqrt(300 * 170 / 19) is
    // about 51.8, giving 52 columns and (300 + 51) / 52 = 6 rows, with cells of about 3.27 by
    // 3.17. The minimum of 1 keeps a count of 0 from dividing by zero.
    template <class F> void Fill(int count, F&& place) const {
        const float width = right - left;
        const float height = top - bottom;
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * width / height))));
        const int rows = std::max(1, (count + columns - 1) / columns);
        const float dx = width / static_cast<float>(columns);
        const float dy = height / static_cast<float>(rows);
        for (int i = 0; i < count; ++i)
            place(left + dx * (0.5f + static_cast<float>(i % columns)),
                  bottom + dy * (0.5f + static_cast<float>(i / columns)));
    }
};

// The order is left, bottom, right, top.
constexpr Band kPickupBand{-40, 15, 130, 34};
constexpr Band kStaticBand{-40, 42, 130, 140};
constexpr float kEnemyFloorTop = -200;
constexpr float kEnemySpacing = 5;
constexpr float kFloorPiece = 100;

// %g drops trailing zeros, so 4 is written as "4" and the enemies' height as "-198.7", which keeps
// the move programs short.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A box centred on x, y, whose corners are relative to that centre and run counterclockwise from
// the bottom left. The mesh repeats the collider's corners with z = 0 and splits them into two
// triangles along one diagonal, so both have the same outline.
Json Box(const std::string& name, float x, float y, float halfWidth, float halfHeight, const char* color) {
    const Json outline =
        Json::array({Json::array({-halfWidth, -halfHeight}), Json::array({halfWidth, -halfHeight}),
                     Json::array({halfWidth, halfHeight}), Json::array({-halfWidth, halfHeight})});
    Json vertices = Json::array();
    for (const auto& p : outline) vertices.push_back(Json::array({p[0], p[1], 0}));
    return {{"name", name},
            {"tag", "landable"},
            {"layer", "Platforms"},
            {"position", Json::array({x, y, 0})},
            {"components", Json::array({Json{{"type", "PolygonCollider"}, {"paths", Json::array({outline})}},
                                        Json{{"type", "MeshShape"},
                                             {"vertices", vertices},
                                             {"triangles", Json::array({0, 1, 2, 0, 2, 3})},
                                             {"color", color}}})}};
}

// Looks at top-level objects only and returns the first match, or null. The pointer leads into the
// array and must not be used after objects are added to it.
Json* Named(Json& objects, const std::string& name) {
    for (auto& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// The extra enemies pace a floor far below the level, where the level's falling-out rule would take
// them away as things that fell out of it.
void KeepWhatIsBelowTheLevel(Json& objects) {
    for (auto& o : objects) {
        if (!o.contains("components")) continue;
        auto& components = o["components"];
        // erase returns the element after the removed one, so the iterator advances in the body,
        // and end() is read again each turn because erasing changes it.
        for (auto it = components.begin(); it != components.end();)
            it = it->value("type", "") == "FallOutOfLevel" ? components.erase(it) : it + 1;
    }
}

void AddEnemies(Json& objects, int count) {
    Json* host = Named(objects, "Enemies");
    if (!host) return;
    KeepWhatIsBelowTheLevel(objects);
    const float y = kEnemyFloorTop + 1.3f;
    for (int i = 0; i < count; ++i) {
        // Enemies stand 5 apart and pace 1 to either side. The first is at x = 5 with the program
        // "move4:-198.7:1,wait1,move6:-198.7:1,wait1".
        const float x = kEnemySpacing * static_cast<float>(i + 1);
        const std::string program = "move" + Number(x - 1) + ":" + Number(y) + ":1,wait1,move" +
                                    Number(x + 1) + ":" + Number(y) + ":1,wait1";
        (*host)["children"].push_back(
            {{"name", "EnemyRobot " + std::to_string(i + 1)},
             {"template", "EnemyRobot"},
             {"position", Json::array({x, y, 0})},
             {"components", Json::array({Json{{"type", "EnemyRobot"},
                                              {"_player", {{"ref", "zarbo"}, {"component", "PlayerControl"}}},
                                              {"moveProgram", program}}})}});
    }
    // After the enemies: adding objects moves the host.
    const float length = kEnemySpacing * static_cast<float>(count + 2);
    // Lays pieces until they cover the row. For 100 enemies the length is 510, so six pieces reach
    // x = 600, past the last enemy's farthest point at 501. Each centre lies 1 below the floor top
    // with a half height of 1, which puts the surface at -200.
    for (float x = 0; x < length; x += kFloorPiece)
        objects.push_back(
            Box("EnemyFloor", x + kFloorPiece / 2, kEnemyFloorTop - 1, kFloorPiece / 2, 1, "#5b6470"));
}

void AddPickups(Json& objects, int count) {
    Json* replenisher = Named(objects, "Pickups");
    if (!replenisher) return;
    kPickupBand.Fill(count, [&](float x, float y) {
        (*replenisher)["children"].push_back(
            {{"name", "Pickup-jewel"},
             {"template", "Pickup-jewel"},
             {"position", Json::array({x, y, 0})},
             {"components",
              Json::array({Json{{"type", "Pickup"}, {"sceneControl", {{"ref", "controller"}}}}})}});
    });
}

// At 5,000 blocks the cells are about 1.81 wide and high, so boxes 0.8 across still do not touch.
void AddStatics(Json& objects, int count) {
    kStaticBand.Fill(count,
                     [&](float x, float y) { objects.push_back(Box("Block", x, y, 0.4f, 0.4f, "#46505c")); });
}

} // namespace

// The word becomes part of the scene's name and file name, as in Level-0-enemies-500, and the
// scaling benchmark groups its results by it.
const char* NameOf(Extra extra) {
    switch (extra) {
    case Extra::Enemies:
        return "enemies";
    case Extra::Pickups:
        return "pickups";
    case Extra::Statics:
        return "statics";
    }
    return "";
}

std::string WriteScaledScene(Extra extra, int count, const std::string& dir) {
    std::ifstream in(std::string(ZARBO_ASSETS_DIR) + "/scenes/Level-0.json");
    // With exceptions turned off, a missing file or bad JSON yields a discarded value, which the
    // next line tests.
    Json scene = Json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        std::cerr << "cannot read Level-0 from " << ZARBO_ASSETS_DIR << '\n';
        return {};
    }
    const std::string name = std::string("Level-0-") + NameOf(extra) + "-" + std::to_string(count);
    scene["scene"] = name;
    // Taken after the name is set, because adding a key to an ordered object can move the values
    // it already holds.
    Json& objects = scene["objects"];
    switch (extra) {
    case Extra::Enemies:
        AddEnemies(objects, count);
        break;
    case Extra::Pickups:
        AddPickups(objects, count);
        break;
    case Extra::Statics:
        AddStatics(objects, count);
        break;
    }
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << scene.dump();
    return path;
}

} // namespace bench
