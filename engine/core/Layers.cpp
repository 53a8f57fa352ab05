/*
 * Keeps layer names and a symmetric collision matrix in one table that is built with its defaults
 * on first use. Row a of the matrix is a 32-bit mask whose bit b tells whether layers a and b
 * collide, so a pair test is one shift and a whole row serves directly as a mask. Lookups answer
 * out-of-range layers with an empty or false result.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <array>
#include <cassert>
#include <utility>

namespace engine {

namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides{};

    LayerTable() { Restore(); }

    void Restore() {
        static constexpr std::pair<int, const char*> kDefaults[] = {
            {0, "Default"},     {2, "Ignore Raycast"}, {5, "UI"},        {8, "Player"},
            {9, "Platforms"},   {10, "Shootables"},    {11, "Enemies"},  {12, "PlayerShots"},
            {13, "EnemyShots"}, {14, "Pickups"},       {15, "Triggers"}, {16, "Debris"},
        };
        // Clearing first also drops names given to layers that have no default, such as 3.
        names = {};
        for (const auto& [layer, name] : kDefaults) names[layer] = name;
        collides.fill(Layers::kAll);
    }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

bool InRange(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 1
    // under the defaults.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    // Goes upwards, so the lowest layer wins when two share a name.
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return InRange(layer) ? Table().names[layer] : none;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            Log::Error("Layers", "no layer named \"" + std::string(name) + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    assert(InRange(layer));
    // The assert disappears when NDEBUG is defined; this check still keeps the index inside the
    // array.
    if (!InRange(layer)) return;
    Table().names[layer] = std::move(name);
}

bool Layers::Collide(int a, int b) {
    if (!InRange(a) || !InRange(b)) return false;
    return (Table().collides[a] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
    assert(InRange(a) && InRange(b));
    if (!InRange(a) || !InRange(b)) return;
    auto& collides = Table().collides;
    if (collide) {
        // Both rows change together, so Collide gives the same answer for either order of its
        // arguments.
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

uint32_t Layers::CollisionMask(int layer) {
    return InRange(layer) ? Table().collides[layer] : 0u;
}

void Layers::Reset() {
    Table().Restore();
}

} // namespace engine
