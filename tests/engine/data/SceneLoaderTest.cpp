/*
 * Loads scenes through World::LoadScene with a SceneLoader installed, then inspects the built
 * objects, their references and the log. The loader gets its files from an AssetDatabase, merges
 * templates with the scene's overrides, and fills in references before the active objects run
 * OnCreate. SceneLoaderFixture wires these parts together on the fixture folder.
 * SceneLoaderBadData reuses that wiring on a temporary folder, where it writes one scene file for
 * each piece of bad data.
 */
#include "engine/data/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectBuilder.h"
#include "tests/engine/data/LoaderProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::test {
namespace {

const std::string kFixtures = std::string(ZARBO_TEST_FIXTURES) + "/scene-data";

// Gives each test a fresh world with the loader installed, which must happen before the first
// LoadScene. The layer lookup it sets is static and outlives the fixture object, so the destructor
// clears it.
class SceneLoaderFixture : public ::testing::Test {
protected:
    // Only "Platforms" has a layer here; -1 stands for an unknown name, which is what makes the
    // "Lava" case below report a missing layer.
    explicit SceneLoaderFixture(std::string root = kFixtures) : assets(std::move(root)), loader(assets) {
        world.SetAssets(&assets);
        loader.Install(world);
        ObjectBuilder::SetLayerLookup([](std::string_view name) { return name == "Platforms" ? 9 : -1; });
    }
    ~SceneLoaderFixture() override { ObjectBuilder::SetLayerLookup(nullptr); }

    // Finds an object by a path such as "Right/Badge": the part before the first slash is looked
    // up in the world, the rest among that object's children. Without a slash, substr takes the
    // whole text as the root's name. Gives null when the root is missing. Inactive roots are found
    // too, as the Holder test needs.
    SceneObject* Get(const std::string& path) {
        const size_t slash = path.find('/');
        SceneObject* root = world.Find(path.substr(0, slash), true);
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }
    // Null when either the object or its LoaderProbe is missing, so tests assert the pointer
    // before they rely on it.
    LoaderProbe* Probe(const std::string& path) {
        SceneObject* o = Get(path);
        return o ? o->Find<LoaderProbe>() : nullptr;
    }

    // The declaration order matters: loader is built from assets, and world, which is given both,
    // is destroyed first.
    AssetDatabase assets;
    SceneLoader loader;
    World world;
};

// A scene started from a scene template: its entries override the template's objects by name, and the
// two share their ids.
TEST_F(SceneLoaderFixture, ASceneTemplatesObjectsAreOverriddenByNameAndShareTheScenesIds) {
    LogCapture log;
    ASSERT_NE(world.LoadScene("Framed"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const Scene* scene = world.FindScene("Framed");
    ASSERT_TRUE(scene);
    std::vector<std::string> roots;
    for (const auto& r : scene->Roots()) roots.push_back(r->Name());
    // The template's objects come first in their own order, and Guest, which only the scene has,
    // is appended.
    EXPECT_EQ(roots, (std::vector<std::string>{"Host", "Side", "Guest"}));
    LoaderProbe* host = Probe("Host");
    LoaderProbe* side = Probe("Side");
    ASSERT_TRUE(host && side);
    EXPECT_EQ(host->target.Get(), Get("Guest")) << "the template names an object the scene adds";
    EXPECT_EQ(side->target.Get(), Get("Host")) << "the scene names an object of the template";
    EXPECT_EQ(side->count, 2);
    EXPECT_EQ(side->speed, 4.0f);
    EXPECT_EQ(Get("Host")->GetTransform().LocalPosition(), (Vec3{3, 0, 0}));
    // Host is built from two files but must end up with a single LoaderProbe, not one from each.
    EXPECT_EQ(Get("Host")->Components().size(), 1u);

    // A template that is no scene template, and one that does not exist.
    LogCapture bad;
    ASSERT_NE(world.LoadScene("BadFrames"), nullptr);
    EXPECT_EQ(bad.Lines(),
              (std::vector<std::string>{"Scene: " + kFixtures +
                                        "/scenes/BadFrames.json: template: "
                                        "\"Panel\" is not a scene template {\"objects\": [...]}"}));
    // A refused template does not stop the load: the scene's own object is still there.
    EXPECT_TRUE(Get("Alone"));
}

TEST_F(SceneLoaderFixture, TemplateInstancesTakeOverridesAndPointAtTheirOwnChildren) {
    LogCapture log;
    Vec2 gravity;
    // Set before the load, because the handler receives the gravity while the scene is being read.
    // It writes to a local variable, so no scene may be loaded once this test has ended.
    loader.SetGravityHandler([&gravity](Vec2 g) { gravity = g; });
    ASSERT_NE(world.LoadScene("Overrides"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(gravity, (Vec2{0, -2}));

    LoaderProbe* left = Probe("Left");
    LoaderProbe* right = Probe("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->count, 5);     // from the template
    EXPECT_EQ(left->speed, 9.0f);  // overridden
    EXPECT_EQ(right->speed, 2.0f); // constructor default
    // An array the scene gives in place of the template's keeps the scene's length, though the
    // template's entry is read again for its references after the scene's.
    EXPECT_EQ(left->settings.weights, (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(right->settings.weights, (std::vector<float>{1, 2}));
    // Both instances come from one template and so repeat its ids. Each reference must find the
    // Badge inside its own instance, not the first one built.
    EXPECT_EQ(left->target.Get(), Get("Left/Badge"));
    EXPECT_EQ(right->target.Get(), Get("Right/Badge"));
    ASSERT_TRUE(left->partner && right->partner);
    EXPECT_EQ(left->partner->value, 2); // the child merged by name
    EXPECT_EQ(right->partner->value, 1);
    // A reference to a component still leads to the object that holds it, here the Badge of the
    // same instance.
    EXPECT_EQ(&left->partner->Owner(), Get("Left/Badge"));

    // Children matched by name are merged, others appended after the template's.
    std::vector<std::string> names;
    for (const auto& c : Get("Left")->Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Badge", "Label", "Extra"}));
    // The override changed the partner's value from 1 to 2 in place; a second component would mean
    // it had been appended instead.
    EXPECT_EQ(Get("Left/Badge")->Components().size(), 1u);

    EXPECT_EQ(Get("Left")->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(Get("Right")->Layer(), 9);
    EXPECT_EQ(Get("Right")->Tag(), "mirror");
    EXPECT_NEAR(Get("Right")->GetTransform().LocalAngles().z, 90.0f, 1e-4f);
}

TEST_F(SceneLoaderFixture, SceneReferencesResolveAfterTheWholeFileBeforeOnCreate) {
    ASSERT_NE(world.LoadScene("Overrides"), nullptr);
    SceneObject* holder = Get("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_EQ(holder->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(holder->Find<LoaderPartner>()->Enabled());

    LoaderProbe* probe = holder->Find<LoaderProbe>();
    EXPECT_EQ(probe->label, "holder");
    EXPECT_EQ(probe->target.Get(), Get("Holder/Later")); // defined further down the file
    // The third entry finds nothing to point at but keeps its slot, so the list has three elements
    // and the last is empty.
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0].Get(), Get("Left"));
    EXPECT_EQ(probe->targets[1].Get(), Get("Right/Badge")); // an id the scene gave a template's child
    EXPECT_FALSE(probe->targets[2]);
    ASSERT_TRUE(probe->spawnTemplate);
    EXPECT_EQ(probe->spawnTemplate->Name(), "Panel");

    // Active objects woke with their references in place; the inactive holder waits.
    EXPECT_EQ(Probe("Left")->awakes, 1);
    // The probe recorded this inside OnCreate, so it shows that the reference was set before that
    // call and not merely by the end of the load.
    EXPECT_TRUE(Probe("Left")->targetSetAtOnCreate);
    EXPECT_EQ(probe->awakes, 0);
    // OnCreate has already run during LoadScene; starts is read only after one tick.
    world.Tick(0.02f);
    EXPECT_EQ(Probe("Left")->starts, 1);
}

TEST_F(SceneLoaderFixture, TemplateProblemsAreReportedOnceWithTheTemplateFile) {
    LogCapture log;
    ASSERT_NE(world.LoadScene("TwoBroken"), nullptr);
    const std::string broken = kFixtures + "/templates/Broken.json";
    const std::string loop = kFixtures + "/templates/Loop.json";
    // The full list is compared, so a problem in a template used more than once must not be logged
    // again for each instance.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Scene: " + broken + ": Broken: LoaderProbe.speed: expected a number, got \"fast\"",
                  "Scene: " + loop + ": Loop/Inner: SceneObject.template: template \"Loop\" contains itself",
              }));
    // The unreadable "fast" leaves the speed at the constructor's 2.0.
    EXPECT_EQ(Probe("Again")->speed, 2.0f);
    // The object that would have repeated the template is kept; only the nested expansion is cut
    // off, which ends the recursion.
    EXPECT_NE(Get("Loop/Inner"), nullptr);
}

TEST_F(SceneLoaderFixture, AFileThatIsNotJsonIsOneErrorAndAnEmptyScene) {
    LogCapture log;
    Scene* scene = world.LoadScene("NotJson");
    // An unreadable file still gives a scene, only an empty one. A missing file, in the next test,
    // gives null.
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->Roots().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(kFixtures + "/scenes/NotJson.json: not JSON")) << log.Lines()[0];
}

TEST_F(SceneLoaderFixture, AMissingSceneDoesNotLoad) {
    LogCapture log;
    EXPECT_EQ(world.LoadScene("NoSuchScene"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Each bad entry sits beside a good object, which must still load.
class SceneLoaderBadData : public SceneLoaderFixture {
protected:
    // MakeRoot is static because it runs before the base class and the members exist. Its result
    // goes straight to the base constructor and is read back later from assets.
    SceneLoaderBadData() : SceneLoaderFixture(MakeRoot()) {}
    ~SceneLoaderBadData() override { std::filesystem::remove_all(root_); }

    // Creates the folders that the scenes and templates are read from. The test's name is part of
    // the path, so tests built on this fixture do not share a folder; current_test_info is set
    // because gtest constructs a fixture while its test is running.
    static std::string MakeRoot() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("zarbo-bad-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        return dir.string();
    }
    // Each text gets a file of its own: the asset database reads a file once.
    std::vector<std::string> LoadWith(const std::string& objects) {
        // Copied here for the destructor, which removes this folder.
        root_ = assets.Root();
        const std::string name = "Bad" + std::to_string(files_++);
        // The text is pasted in as it stands, followed by a comma and the Good object. It can
        // therefore hold several objects, as the duplicate id case does, or something that is no
        // object at all, such as 7.
        std::ofstream(root_ + "/scenes/" + name + ".json")
            << R"({"objects":[)" << objects
            << R"(,{"name":"Good","components":[{"type":"LoaderProbe","count":4}]}]})";
        LogCapture log;
        world.LoadScene(name);
        // A missing Good counts as 0, so the check fails with a message instead of following a
        // null pointer.
        EXPECT_EQ(Probe("Good") ? Probe("Good")->count : 0, 4);
        std::vector<std::string> out;
        const std::string prefix = "Scene: " + root_ + "/scenes/" + name + ".json: ";
        // Cuts off the part that differs from file to file. A line without this prefix is kept
        // whole, so a problem reported against another file cannot match an expected line.
        for (const auto& l : log.Lines()) out.push_back(l.starts_with(prefix) ? l.substr(prefix.size()) : l);
        return out;
    }

    // Empty until the first LoadWith.
    std::string root_;
    int files_ = 0;
};

TEST_F(SceneLoaderBadData, EachProblemIsLoggedOnceWithItsPlaceAndTheDefaultStays) {
    struct Case {
        const char* objects;
        const char* line;
    };
    // The place in a line is the object's path, then the component type and the field, followed by
    // nested names and indexes from 0: "settings.weights.1" is the second weight, and "A/B" is
    // child B of A. Problems in an object's own entry appear under SceneObject or Transform. For a
    // duplicate id the later object, B, is the one reported.
    const Case cases[] = {
        {R"({"name":"A","components":[{"type":"NoSuchThing","x":1}]})",
         "A: NoSuchThing: unknown component type"},
        {R"({"name":"A","components":[{"type":"LoaderProbe","cuont":3}]})",
         "A: LoaderProbe.cuont: unknown field"},
        {R"({"name":"A","components":[{"type":"LoaderProbe","target":{"ref":"nobody"}}]})",
         R"(A: LoaderProbe.target: no object with id "nobody")"},
        {R"({"name":"A","id":"a","components":[{"type":"LoaderProbe","partner":{"ref":"a"}}]})",
         R"(A: LoaderProbe.partner: "a" has no LoaderPartner)"},
        {R"({"name":"A","components":[{"type":"LoaderProbe","target":"A"}]})",
         R"(A: LoaderProbe.target: expected {"ref": id}, got "A")"},
        {R"({"name":"A","children":[{"name":"B","components":[{"type":"LoaderProbe","count":"many"}]}]})",
         R"(A/B: LoaderProbe.count: expected an int, got "many")"},
        {R"({"name":"A","components":[{"type":"LoaderProbe","settings":{"weights":[1,"x"]}}]})",
         R"(A: LoaderProbe.settings.weights.1: expected a number, got "x")"},
        {R"({"name":"A","components":[{"type":"LoaderProbe","spawnTemplate":{"template":"Nope"}}]})",
         R"(A: LoaderProbe.spawnTemplate: no template named "Nope")"},
        {R"({"name":"A","template":"Nope"})", R"(A: SceneObject.template: no template named "Nope")"},
        {R"({"name":"A","layer":"Lava"})", R"(A: SceneObject.layer: no layer "Lava")"},
        {R"({"name":"A","position":[1,2,3,4]})", "A: Transform.position: expected [x, y, z], got [1,2,3,4]"},
        {R"({"name":"A","rotation":"left"})",
         R"(A: Transform.rotation: expected an angle or [x, y, z], got "left")"},
        {R"({"name":"A","colour":"red"})", "A: SceneObject.colour: unknown field"},
        {R"({"name":"A","id":"g"},{"name":"B","id":"g"})", R"(B: SceneObject.id: duplicate id "g")"},
        {R"(7)", "(top level): expected an object {\"name\": ...}, got 7"},
    };
    for (const auto& c : cases) {
        // Comparing with a list of one line also proves that nothing else was logged for that
        // text.
        EXPECT_EQ(LoadWith(c.objects), std::vector<std::string>{c.line}) << c.objects;
    }
    // The defaults stayed where the data was bad.
    LoadWith(
        R"({"name":"A","position":[5,"y"],"components":[{"type":"LoaderProbe","count":"many","speed":3}]})");
    EXPECT_EQ(Probe("A")->count, 1);
    // The field after the bad count is still read, so one wrong value does not end the component.
    EXPECT_EQ(Probe("A")->speed, 3.0f);
    // One bad element rejects the whole position: x stays 0 although 5 was readable.
    EXPECT_EQ(Get("A")->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
}

} // namespace
} // namespace engine::test
