#include "engine/data/ObjectLocator.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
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
    }
    float total = 1;
};

TEST(ObjectLocator, NumericArgumentsThatAreNotNumbersAreReported) {
    struct Case {
        const char* operation;
        std::vector<std::string> args;
        float total;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Add", {"2"}, 3, {}},
        {"Add", {}, 1, {}}, // no argument reads as 0
        {"Add", {"2.5"}, 3, {R"(Operations: Add: expected a whole number, got "2.5"; 2 used)"}},
        {"Add", {"two"}, 1, {R"(Operations: Add: expected a whole number, got "two"; 0 used)"}},
        {"Scale", {"0.5"}, 0.5f, {}},
        {"Scale", {"half"}, 0, {R"(Operations: Scale: expected a number, got "half"; 0 used)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + (c.args.empty() ? "" : c.args[0]));
        World world;
        auto* counter = world.CreateObject("counter")->AddComponent<LocatorCounter>();
        LogCapture log;
        EXPECT_TRUE(ObjectLocator::Call(*counter, c.operation, c.args));
        EXPECT_EQ(counter->total, c.total);
        EXPECT_EQ(log.Lines(), c.log);
    }
}

} // namespace
} // namespace engine::test
