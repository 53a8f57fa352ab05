/*
 * Runs SceneChecker over fixture scenes and templates and compares the problem lines it collects.
 * Check appends to the caller's vector, so lines from several calls add up until the caller clears
 * it. Its return value tells only whether there was a file to check, while bad content shows up as
 * lines.
 */
#include "engine/data/SceneChecker.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/TextCheckRegistry.h"
#include "tests/engine/data/LoaderProbe.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

const std::string kRoot = std::string(ZARBO_TEST_FIXTURES) + "/scene-data";

// Labels starting with "??" stand for texts a component cannot read.
const bool kLabelChecked = TextCheckRegistry::Instance().Add<LoaderProbe>(
    [](LoaderProbe& probe, const TextCheckRegistry::Report& report) {
        // Passes only the field and the message; the finished line also carries the file, the
        // object and the component type.
        if (probe.label.starts_with("??")) report("label", "unreadable label \"" + probe.label + "\"");
    });

TEST(SceneChecker, ReportsDataProblemsThenTextsThenNamedTemplatesOneLineEach) {
    ASSERT_TRUE(kLabelChecked);
    AssetDatabase assets(kRoot);
    SceneChecker checker(assets);
    std::vector<std::string> problems;
    ASSERT_TRUE(checker.Check("Lint", problems));
    const std::string scene = kRoot + "/scenes/Lint.json: ";
    const std::string spawned = kRoot + "/templates/Spawned.json: ";
    // The order matters: Menu's label line comes after Other's reference line, because texts are
    // reported after the data problems of the whole scene.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            scene + "Menu: LoaderProbe.cuont: unknown field",
                            scene + "Other: LoaderProbe.target: no object with id \"missing\"",
                            scene + "Menu: LoaderProbe.label: unreadable label \"?? broken\"",
                            spawned + "Spawned: LoaderProbe.colour: unknown field",
                            spawned + "Spawned: LoaderProbe.label: unreadable label \"?? again\"",
                        }));

    // A template checked once is not reported again for the next scene that names it.
    problems.clear();
    ASSERT_TRUE(checker.Check("Lint", problems));
    // The first run gave five lines; the two about Spawned.json are not repeated, which leaves the
    // scene's three.
    EXPECT_EQ(problems.size(), 3u);
}

TEST(SceneChecker, ChecksTemplateFilesNotJsonAndMissingFiles) {
    AssetDatabase assets(kRoot);
    const ProjectSettings project = ProjectSettings::Load(assets); // names layer 9 "Platforms"
    // The lookup is shared static state and the lambda refers to the local project, so it is reset
    // at the end of the test, before project is gone.
    ObjectBuilder::SetLayerLookup([&project](std::string_view name) { return project.LayerOf(name); });
    SceneChecker checker(assets);
    std::vector<std::string> problems;
    ASSERT_TRUE(checker.Check(kRoot + "/templates/Broken.json", problems));
    ASSERT_TRUE(checker.Check("Overrides", problems));
    // A file that exists but cannot be parsed still counts as checked: the result is true and the
    // problem is a line.
    ASSERT_TRUE(checker.Check("NotJson", problems));
    // Two lines from three calls: Broken and NotJson give one each, Overrides none.
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0],
              kRoot + "/templates/Broken.json: Broken: LoaderProbe.speed: expected a number, got \"fast\"");
    EXPECT_TRUE(problems[1].starts_with(kRoot + "/scenes/NotJson.json: not JSON: ")) << problems[1];
    EXPECT_FALSE(checker.Check("NoSuchScene", problems));
    ObjectBuilder::SetLayerLookup(nullptr);
}

} // namespace
} // namespace engine::test
