/*
 * Calls a component's operations by name with text arguments through ObjectLocator, and checks the
 * result, the error text and the effect. The component declares its operations to a visitor, each
 * with a callback and, in most cases, a fixed argument kind. Call turns the strings into those
 * kinds and runs the callback only if they all fit. The callbacks change a single number, total,
 * so one comparison shows whether an operation ran and with what.
 */
#include "engine/data/ObjectLocator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

class LocatorCounter final : public Component {
public:
    void Operations(OperationVisitor& ops) override {
        ops.OpInt("Add", [this](int n) { total += static_cast<float>(n); });
        ops.OpFloat("Scale", [this](float f) { total *= f; });
        // Three separate text arguments arrive as one Vec3, so 1, 2, 3 makes total 6.
        ops.OpVec3("Aim", [this](Vec3 v) { total = v.x + v.y + v.z; });
        ops.Op("Reset", [this] { total = 1; });
        // Receives the raw strings, so no kind or count is checked beforehand: "a" and "b" are
        // accepted and total becomes 2.
        ops.Op("Sum", [this](const OperationVisitor::Args& a) { total = static_cast<float>(a.size()); });
    }
    // Starts at 1, not 0, so that Scale has a visible effect: 0.5 gives 0.5, and a refused call
    // leaves 1.
    float total = 1;
};
ZARBO_COMPONENT(LocatorCounter);

// Every argument is read by one checked parser before the operation runs: an argument that is not a
// finite number of its kind, or the wrong number of them, runs nothing and says which.
TEST(ObjectLocator, OperationArgumentsAreCheckedBeforeTheOperationRuns) {
    struct Case {
        const char* operation;
        std::vector<std::string> args;
        float total;
        std::string error;
    };
    // Messages number arguments from 1. "2.5" is refused for an int, not cut to 2, and "1e99" is a
    // valid number but past the float maximum of about 3.4e38. An empty error marks a call that
    // must succeed.
    const Case cases[] = {
        {"Add", {"2"}, 3, ""},
        {"Add", {}, 1, "LocatorCounter.Add takes 1 argument (int), got 0"},
        {"Add", {"2.5"}, 1, R"(LocatorCounter.Add argument 1: expected a whole number, got "2.5")"},
        {"Add", {"two"}, 1, R"(LocatorCounter.Add argument 1: expected a whole number, got "two")"},
        {"Scale", {"0.5"}, 0.5f, ""},
        {"Scale", {"half"}, 1, R"(LocatorCounter.Scale argument 1: expected a finite number, got "half")"},
        {"Scale", {"1e99"}, 1, R"(LocatorCounter.Scale argument 1: expected a finite number, got "1e99")"},
        {"Scale", {"nan"}, 1, R"(LocatorCounter.Scale argument 1: expected a finite number, got "nan")"},
        {"Aim", {"1", "2", "3"}, 6, ""},
        {"Aim",
         {"abc", "1", "0"},
         1,
         R"(LocatorCounter.Aim argument 1: expected a finite number, got "abc")"},
        {"Aim", {"1", "0"}, 1, "LocatorCounter.Aim takes 3 arguments (float float float), got 2"},
        {"Reset", {"now"}, 1, "LocatorCounter.Reset takes 0 arguments, got 1"},
        {"Sum", {"a", "b"}, 2, ""}, // reads its own arguments
        {"Fly", {}, 1, R"(LocatorCounter has no operation "Fly")"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output; the empty check is needed because some cases have
        // no first argument.
        SCOPED_TRACE(std::string(c.operation) + " " + (c.args.empty() ? "" : c.args[0]));
        // A new world and counter for each case, so total is back at 1 and no case depends on the
        // one before.
        World world;
        auto* counter = world.CreateObject("counter")->AddComponent<LocatorCounter>();
        std::string error;
        // Call must return true exactly when no error is expected. The error string is compared
        // below as well, so a successful call must leave it empty.
        EXPECT_EQ(ObjectLocator::Call(*counter, c.operation, c.args, error), c.error.empty());
        EXPECT_EQ(counter->total, c.total);
        EXPECT_EQ(error, c.error);
    }
    World world;
    auto* counter = world.CreateObject("counter")->AddComponent<LocatorCounter>();
    // Counts the text arguments, not the callback's parameters: one Vec3 takes three.
    EXPECT_EQ(ObjectLocator::ArgumentCount(*counter, "Aim"), 3u);
    EXPECT_EQ(ObjectLocator::ArgumentCount(*counter, "Reset"), 0u);
    EXPECT_EQ(ObjectLocator::ArgumentCount(*counter, "Sum"), std::nullopt);
    // An unknown operation gives the same empty answer as Sum, which reads its own arguments, so
    // that answer alone doesn't show that an operation exists.
    EXPECT_EQ(ObjectLocator::ArgumentCount(*counter, "Fly"), std::nullopt);
}

} // namespace
} // namespace engine::test
