/*
 * Checks the text description of a component's fields and operations. A probe component visits
 * fields of several shapes and three kinds of operation; the catalog's answer is flattened into
 * lines and compared as a whole, after which a listing is asked for each registered type. The
 * order of visits in the probe fixes the order of the expected lines.
 */
#include "engine/data/FieldCatalog.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

enum class Mood { calm, cross };
} // namespace
} // namespace engine::test

// A specialization has to stand in a namespace that encloses the template, so the test namespaces
// are closed before it and opened again after. It comes ahead of CatalogProbe, whose Fields visits
// a Mood. The names follow the order of the enumerators.
template <> struct engine::EnumNames<engine::test::Mood> {
    static constexpr std::array<std::string_view, 2> names{"calm", "cross"};
};

namespace engine::test {
namespace {

// One field of each shape the catalog describes.
class CatalogProbe final : public Component {
public:
    struct Leg {
        float length = 2.5f;
        std::vector<int> toes{1, 2};
        void Fields(FieldVisitor& v) {
            v.Field("length", length);
            v.Field("toes", toes);
        }
    };
    Mood mood = Mood::cross;
    // Empty in a new probe, so the expected legs.<i>.length can come only from an element made for
    // the description, with Leg's default of 2.5.
    std::vector<Leg> legs;
    std::array<Leg, 2> arms{};
    std::vector<Vec2> path{{1, 2}, {3, 4}};
    Ref<SceneObject> target;

    void Fields(FieldVisitor& v) override {
        v.Field("mood", mood);
        v.Field("legs", legs);
        v.Field("arms", arms);
        v.Field("path", path);
        v.Field("target", target);
    }
    void Operations(OperationVisitor& ops) override {
        ops.OpFloat("Stretch", [](float) {});
        ops.Op("Wave", [] {});
        // Takes the raw arguments without stating their types, which is why it is listed as
        // Dance(...).
        ops.Op("Dance", [](const OperationVisitor::Args&) {});
    }
};
ZARBO_COMPONENT(CatalogProbe);

std::vector<std::string> Lines(const std::vector<FieldCatalog::Field>& fields) {
    std::vector<std::string> lines;
    for (const auto& f : fields) lines.push_back(f.path + " | " + f.type + " | " + f.value);
    return lines;
}

TEST(FieldCatalog, DescribesEnumsRecordsAndArraysOnceWithTheValuesOfAFreshComponent) {
    CatalogProbe probe;
    EXPECT_EQ(Lines(FieldCatalog::FieldsOf(probe)),
              (std::vector<std::string>{
                  "mood | one of calm, cross | \"cross\"",
                  // An empty list is described from an element of its own.
                  "legs | array of record | []",
                  "legs.<i>.length | float | 2.5",
                  "legs.<i>.toes | array of int | [1,2]",
                  "arms | array[2] of record | [...]",
                  "arms.<i>.length | float | 2.5",
                  "arms.<i>.toes | array of int | [1,2]",
                  "path | array of Vec2 | [[1,2],[3,4]]",
                  "target | reference to an object | null",
              }));
    std::vector<std::string> ops;
    for (const auto& op : FieldCatalog::OperationsOf(probe)) ops.push_back(op.name + op.arguments);
    EXPECT_EQ(ops, (std::vector<std::string>{"Stretch(float)", "Wave()", "Dance(...)"}));
}

TEST(FieldCatalog, EveryRegisteredTypeAndTheEngineFieldsCanBeListed) {
    // Taken from the registry, so a newly registered type is covered without a change here.
    for (const std::string& type : TypeRegistry::Instance().Names()) {
        const auto listing = FieldCatalog::Describe(type);
        // Ends the test on an empty result, as the next line dereferences it.
        ASSERT_TRUE(listing) << type;
        EXPECT_TRUE(listing->starts_with(type + ": watch as OBJECT." + type + ".FIELD")) << *listing;
    }
    EXPECT_NE(FieldCatalog::Describe("Transform")->find("position"), std::string::npos);
    EXPECT_NE(FieldCatalog::Describe("SceneObject")->find("activeInHierarchy"), std::string::npos);
    EXPECT_FALSE(FieldCatalog::Describe("NoSuchThing"));
}

} // namespace
} // namespace engine::test
