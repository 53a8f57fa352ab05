// zarbo-lint as a program: one line per problem and its exit status.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tools::test::ToolRun;

const std::string kFixtures = ZARBO_TEST_FIXTURES;

ToolRun Lint(const std::vector<std::string>& args) {
    const std::string lint = ToolRun::Beside("zarbo-lint");
    EXPECT_TRUE(std::filesystem::exists(lint)) << "build zarbo-lint first: " << lint;
    return ToolRun::Of(lint, args);
}

TEST(LintTool, ExitsOneWithALinePerProblemAndZeroWhenClean) {
    const ToolRun clean =
        Lint({"--assets", kFixtures + "/sim", "Sim", kFixtures + "/sim/templates/Crate.json"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "");

    // The fixture's component types exist only inside the test program.
    const ToolRun bad = Lint({"--assets", kFixtures + "/scene-data", "TwoBroken"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out,
              kFixtures + "/scene-data/templates/Broken.json: Broken: LoaderProbe: unknown component type\n" +
                  kFixtures +
                  "/scene-data/templates/Loop.json: Loop/Inner: SceneObject.template: template \"Loop\" "
                  "contains itself\n");
}

TEST(LintTool, BadArgumentsExitTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--strict", "Sim"}, {"--assets"}, {"--assets", kFixtures + "/sim", "Nowhere"}}) {
        const ToolRun r = Lint(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(r.err.starts_with("zarbo-lint: ")) << r.err;
    }
}

} // namespace
