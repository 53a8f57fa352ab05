#pragma once
// The 32 object layers: their names and which pairs of layers collide. Both are project data, kept in
// one process-wide table like the type registry; Reset() restores the defaults (tests call it).
//
// Defaults: 0 "Default", 2 "Ignore Raycast", 5 "UI", 8 "Player", 9 "Platforms", 10 "Shootables",
// 11 "Enemies", 12 "PlayerShots", 13 "EnemyShots", 14 "Pickups", 15 "Triggers", 16 "Debris"; the others
// unnamed. Every pair of layers collides until told otherwise.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAll = 0xffffffffu;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static const std::string& LayerToName(int layer);
    // The mask with the bits of the named layers; an unknown name is logged and adds nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);

    static void SetName(int layer, std::string name);
    static bool Collide(int a, int b);
    // Symmetric: sets a with b and b with a.
    static void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with, one bit each.
    static uint32_t CollisionMask(int layer);

    static void Reset();
};

} // namespace engine
