/*
 * Brings taken pickups back through tables that share one list index: the pickups, their places,
 * types, templates, intervals and sounds. Before the first frame the children are sorted into the
 * lists, and each list that is not empty, except the crystals', gets an endless sequence of its
 * own. A round of it waits, looks for an empty slot and has Rebuild fill that slot from the
 * template, so slot numbers stay fixed. A check registered during static initialization compares
 * the templates with the types their slots rebuild.
 */
#include "game/spawning/PickupReplenisher.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/common/DifficultyLevels.h"
#include "game/common/PickupTypes.h"
#include "game/spawning/Pickup.h"

#include <optional>
#include <string>

namespace game {

ZARBO_COMPONENT(PickupReplenisher);

namespace {
constexpr int kFirstReplenishedList = 1; // list 0 holds the crystals, which never come back

// The pickup type each list holds, in list-index order.
constexpr std::array<PickupTypes, PickupReplenisher::listCount> kTypeOfList = {
    PickupTypes::jewel, PickupTypes::ammo,      PickupTypes::magnet,
    PickupTypes::speed, PickupTypes::superjump, PickupTypes::health};

int TypeOfList(int list) {
    return static_cast<int>(kTypeOfList[static_cast<std::size_t>(list)]);
}

// "4 (ammo)".
std::string TypeName(int pickupType) {
    // Indexed by pickup type, not by list: entry 4 is ammo here, while list 4 holds the
    // superjumps.
    static constexpr std::array<const char*, pickupTypeCount> names = {"magnet",    "speed", "health",
                                                                       "superjump", "ammo",  "jewel"};
    const bool known = pickupType >= 0 && pickupType < static_cast<int>(names.size());
    return std::to_string(pickupType) + (known ? std::string(" (") + names[pickupType] + ")" : "");
}

// The list a pickup type is recorded in, or -1 for a value that is no pickup type.
int ListIndexOf(int pickupType) {
    // Searches kTypeOfList backwards from type to list: type 4 (ammo) gives list 1, type 5 (jewel)
    // gives list 0.
    for (int i = 0; i < PickupReplenisher::listCount; ++i)
        if (TypeOfList(i) == pickupType) return i;
    return -1;
}

// The pickupType that an instance of the template entry gets: its own Pickup's, else its base
// template's; nothing when it carries no Pickup.
std::optional<int> PickupTypeOf(const engine::Json& entry, engine::AssetDatabase& assets, int depth = 0) {
    if (auto list = entry.find("components"); list != entry.end() && list->is_array())
        for (const engine::Json& c : *list)
            if (c.is_object() && c.value("type", "") == "Pickup" && c.contains("pickupType") &&
                c["pickupType"].is_number_integer())
                return c["pickupType"].get<int>();
    // An entry that names no integer type itself takes its base's answer. The depth limit ends a
    // chain of templates that refer to each other in a circle.
    if (auto base = entry.find("template"); base != entry.end() && base->is_string() && depth < 16)
        if (auto tmpl = engine::Template::Load(assets, base->get<std::string>()))
            return PickupTypeOf(tmpl->Root(), assets, depth + 1);
    // Reached only when no base template could be followed. A Pickup entry without an integer type
    // then has the default of a newly made Pickup, which is 0.
    if (auto list = entry.find("components"); list != entry.end() && list->is_array())
        for (const engine::Json& c : *list)
            if (c.is_object() && c.value("type", "") == "Pickup") return Pickup().pickupType;
    return std::nullopt;
}

// Each slot rebuilds pickups of one type, so its template must make that type.
[[maybe_unused]] const bool kTemplatesChecked = engine::TextCheckRegistry::Instance().Add<PickupReplenisher>(
    [](PickupReplenisher& replenisher, const engine::TextCheckRegistry::Report& report) {
        for (int i = kFirstReplenishedList; i < PickupReplenisher::listCount; ++i) {
            const auto& tmpl = replenisher.pickupTemplate[static_cast<std::size_t>(i)];
            // An empty slot is passed over here; MakePickup logs it when a pickup of that list is
            // due.
            if (!tmpl) continue;
            const std::string field = "pickupTemplate." + std::to_string(i);
            // A template of type 0 (magnet) in slot 1 is reported, since type 0 belongs to list 2.
            const std::optional<int> type = PickupTypeOf(tmpl->Root(), replenisher.GetWorld().Assets());
            if (!type)
                report(field, "template \"" + tmpl->Name() + "\" has no Pickup on its root object");
            else if (ListIndexOf(*type) != i)
                report(field, "template \"" + tmpl->Name() + "\" makes pickups of type " + TypeName(*type) +
                                  ", but slot " + std::to_string(i) + " rebuilds type " +
                                  TypeName(TypeOfList(i)) + " (slots: 1 ammo, 2 magnet, 3 speed, " +
                                  "4 superjump, 5 health)");
        }
    });
} // namespace

void PickupReplenisher::Fields(engine::FieldVisitor& v) {
    v.Field("jewels", jewels);
    v.Field("ammos", ammos);
    v.Field("magnets", magnets);
    v.Field("speedups", speedups);
    v.Field("superjumps", superjumps);
    v.Field("healthkits", healthkits);
    v.Field("jewelPositions", jewelPositions);
    v.Field("ammoPositions", ammoPositions);
    v.Field("magnetPositions", magnetPositions);
    v.Field("speedupPositions", speedupPositions);
    v.Field("superjumpPositions", superjumpPositions);
    v.Field("healthkitPositions", healthkitPositions);
    v.Field("replenishTimes", replenishTimes);
    v.Field("pickupTemplate", pickupTemplate);
    v.Field("pickupAppears", pickupAppears);
    v.Field("ammoPickupCollected", ammoPickupCollected);
    v.Field("magnetismPickupCollected", magnetismPickupCollected);
    v.Field("speedupPickupCollected", speedupPickupCollected);
    v.Field("superjumpPickupCollected", superjumpPickupCollected);
    v.Field("healthPickupCollected", healthPickupCollected);
    v.Field("scene", scene);
    v.EnumField<DifficultyLevels>("currentDifficultyLevel", currentDifficultyLevel);
}

// The order matters: Record writes through the pointers that BuildIndex sets, and the sequences
// need the clamped level and the finished lists. A list that is still empty must not start one,
// because its slot count of 0 would be used as a divisor.
void PickupReplenisher::BeforeFirstFrame() {
    BuildIndex();
    ReadDifficulty();
    RecordChildren();
    for (int i = kFirstReplenishedList; i < listCount; ++i)
        if (!pickupIndex[i]->empty()) StartSequence(ReplenishPickupType(i));
}

// The order here must match kTypeOfList, the rows of replenishTimes, pickupTemplate and the cases
// of CollectionSound. The pointers lead to this object's own members.
void PickupReplenisher::BuildIndex() {
    pickupIndex = {&jewels, &ammos, &magnets, &speedups, &superjumps, &healthkits};
    pickupPositionIndex = {&jewelPositions,   &ammoPositions,      &magnetPositions,
                           &speedupPositions, &superjumpPositions, &healthkitPositions};
}

// The level indexes the interval table, so a value the start screen never stores must not reach it.
void PickupReplenisher::ReadDifficulty() {
    const int stored = GetWorld().Settings().GetInt("difficulty", 1);
    // A stored 7 becomes 3 and a stored -2 becomes 0, both valid columns of the interval table.
    currentDifficultyLevel = engine::MathUtil::Clamp(stored, 0, difficultyCount - 1);
    if (currentDifficultyLevel != stored)
        engine::Log::Write("QK", "PickupReplenisher " + Owner().Path() + ": difficulty " +
                                     std::to_string(stored) +
                                     " in the settings store is outside 0 to 3; using " +
                                     std::to_string(currentDifficultyLevel));
}

// Inactive children count too: a pickup switched off at the start is rebuilt once it is gone.
void PickupReplenisher::RecordChildren() {
    for (const auto& child : Owner().Children())
        if (auto* pickup = child->Find<Pickup>()) Record(*pickup);
}

void PickupReplenisher::Record(Pickup& pickup) {
    const int list = ListIndexOf(pickup.pickupType);
    // Without this return, -1 would be used as an index into the pointer tables.
    if (list < 0) {
        engine::Log::Write("QK", "PickupReplenisher " + Owner().Path() + ": pickup " + pickup.Owner().Path() +
                                     " has pickupType " + std::to_string(pickup.pickupType) +
                                     ", not 0 to 5; it is not replenished");
        return;
    }
    // Both lists grow together, so one slot number finds a pickup and its place. Nothing is erased
    // afterwards: a taken pickup leaves a reference that tests false, and that marks the slot as
    // free.
    pickupIndex[list]->push_back(&pickup);
    pickupPositionIndex[list]->push_back(pickup.GetTransform().Position());
}

// Each round fills one slot at most. With three ammo pickups gone at level 1, bringing them all
// back takes three rounds of 35 s.
engine::Sequence PickupReplenisher::ReplenishPickupType(int listIndex) {
    PickupList& slots = *pickupIndex[listIndex];
    const size_t n = slots.size();
    for (;;) {
        // The interval is not restarted when a pickup is taken, so an item taken late in a round
        // can return soon afterwards.
        co_await engine::WaitSeconds{replenishTimes[listIndex][currentDifficultyLevel]};
        size_t s = static_cast<size_t>(GetWorld().Rng().Range(0, static_cast<int>(n) - 1));
        // Walks on from the random slot and wraps round, one step a frame: with n = 4 and s = 3 it
        // looks at 3, 0, 1, 2. After n steps it is back where it began, so a full list ends the
        // walk instead of looping forever.
        for (size_t attempts = 0; slots[s] && attempts < n; ++attempts) {
            s = (s + 1) % n;
            co_await engine::NextFrame{};
        }
        // Tested again because the walk may also have ended by running out of attempts;
        // overwriting a full slot would lose track of a pickup still in the level.
        if (!slots[s]) Rebuild(listIndex, s);
    }
}

// A fresh pickup with its own kind's sound, whatever the one it replaces carried.
void PickupReplenisher::Rebuild(int listIndex, size_t slot) {
    Pickup* pickup = MakePickup(listIndex);
    // The slot stays empty after a failure, so later rounds try again and log again.
    if (!pickup) return;
    (*pickupIndex[listIndex])[slot] = pickup;
    // The new Pickup looks up its SceneController through this object in its own BeforeFirstFrame;
    // without it no touch could take the item.
    pickup->sceneControl = scene;
    pickup->pickupSound = CollectionSound(listIndex);
    // The place recorded at the start, not the one where the old pickup was last seen.
    const engine::Vec3 position = (*pickupPositionIndex[listIndex])[slot];
    pickup->GetTransform().SetPosition(position);
    if (pickupAppears) {
        pickupAppears->GetTransform().SetPosition(position);
        pickupAppears->Play();
    }
}

Pickup* PickupReplenisher::MakePickup(int listIndex) {
    const engine::AssetRef<engine::Template>& made = pickupTemplate[listIndex];
    const std::string where =
        "PickupReplenisher " + Owner().Path() + ": pickupTemplate " + std::to_string(listIndex);
    if (!made) {
        engine::Log::Write("QK", where + " is empty, so a taken pickup cannot come back");
        return nullptr;
    }
    // The new object becomes a child of the replenisher, like the pickups placed there by hand.
    engine::SceneObject* object = engine::CreateInstance(Owner().GetScene(), made, &Owner());
    if (!object) return nullptr;
    if (auto* pickup = object->Find<Pickup>()) return pickup;
    engine::Log::Write("QK", where + " (" + made.name + ") carries no Pickup");
    // Otherwise each failed round would leave one more useless object under the replenisher.
    GetWorld().Destroy(object);
    return nullptr;
}

// The cases are list indexes, not pickup types: 1 is ammo here, though type 1 is speed. Any other
// index gives an empty reference, and Pickup then plays nothing.
engine::Ref<engine::SoundSource> PickupReplenisher::CollectionSound(int listIndex) const {
    switch (listIndex) {
    case 1:
        return ammoPickupCollected;
    case 2:
        return magnetismPickupCollected;
    case 3:
        return speedupPickupCollected;
    case 4:
        return superjumpPickupCollected;
    case 5:
        return healthPickupCollected;
    default:
        return {};
    }
}

} // namespace game
