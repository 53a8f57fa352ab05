/*
 * Exercises creating objects from a template and cloning live ones, in a world backed by a folder
 * of test assets. The fixture opens the folder, hands it to the world and makes a scene; tests
 * then call CreateInstance or Clone directly, or let a spawner component create the instance
 * during a tick. A LoaderProbe on the result tells how often its hooks ran and where its
 * references point.
 */
#include "engine/data/CreateInstance.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "tests/engine/data/LoaderProbe.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// CreateInstances the Panel template from its first frame step and records what the instance had been
// through when the call returned.
class CreateInstanceSpawner final : public Component {
public:
    Ref<SceneObject> parent;
    Ref<SceneObject> made;
    // Minus one means the call was never made, a value no real count can have.
    int awakesOnReturn = -1;
    int startsOnReturn = -1;

    void FrameStep() override {
        // FrameStep runs each frame; the reference doubles as the guard that stops a second
        // instance while the first one lives.
        if (made) return;
        made = CreateInstance(Owner().GetScene(), "Panel", parent.Get());
        auto* probe = made->Find<LoaderProbe>();
        awakesOnReturn = probe->awakes;
        startsOnReturn = probe->starts;
        probe->count = 77; // the creator sets fields before the instance's BeforeFirstFrame
    }
};
ZARBO_COMPONENT(CreateInstanceSpawner);

class SceneCreateInstance : public ::testing::Test {
protected:
    SceneCreateInstance() : assets(std::string(ZARBO_TEST_FIXTURES) + "/scene-data") {
        world.SetAssets(&assets);
        main = &world.CreateScene("Main");
    }

    // Declared ahead of world, so it is built first and destroyed last: the world is given a
    // pointer to it.
    AssetDatabase assets;
    World world;
    Scene* main;
};

TEST_F(SceneCreateInstance, OnCreateRunsInsideTheCallAndStartAfterTheCreatorReturns) {
    auto* spawner = world.CreateObject("Spawner")->AddComponent<CreateInstanceSpawner>();
    // One tick covers the whole course: the spawner's FrameStep creates the instance, which starts
    // later in the same tick and finds count at 77.
    world.Tick(0.02f);
    ASSERT_TRUE(spawner->made);
    EXPECT_EQ(spawner->awakesOnReturn, 1);
    EXPECT_EQ(spawner->startsOnReturn, 0);
    auto* probe = spawner->made->Find<LoaderProbe>();
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->countAtStart, 77);
}

TEST_F(SceneCreateInstance, InstancesKeepTheTemplateNameAndPointAtTheirOwnChildren) {
    SceneObject* a = CreateInstance(*main, "Panel");
    SceneObject* b = CreateInstance(*main, "Panel");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Name().starts_with("Panel"));
    EXPECT_TRUE(b->Name().starts_with("Panel"));
    EXPECT_EQ(a->Find<LoaderProbe>()->target.Get(), a->FindChild("Badge"));
    EXPECT_EQ(b->Find<LoaderProbe>()->target.Get(), b->FindChild("Badge"));
    EXPECT_EQ(&b->Find<LoaderProbe>()->partner->Owner(), b->FindChild("Badge"));
}

TEST_F(SceneCreateInstance, NoParentMeansTheTopLevelOfTheCreatorsScene) {
    Scene& level = world.CreateScene("Level"); // beside Main, which stays active
    ASSERT_EQ(world.ActiveScene(), main);
    // The spawner lives in Level, not in the active scene, so an instance that went to the active
    // scene would land in Main and fail the checks.
    auto* spawner = world.CreateObject("Spawner", nullptr, &level)->AddComponent<CreateInstanceSpawner>();
    world.Tick(0.02f);
    ASSERT_TRUE(spawner->made);
    EXPECT_EQ(&spawner->made->GetScene(), &level);
    EXPECT_EQ(spawner->made->Parent(), nullptr);
    EXPECT_EQ(level.Roots().back().get(), spawner->made.Get());
}

TEST_F(SceneCreateInstance, APoseIsTheWorldPoseUnderTheParent) {
    SceneObject* holder = world.CreateObject("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    SceneObject* made = CreateInstance(*main, AssetRef<Template>{"Panel", Template::Load(assets, "Panel")},
                                       holder, {3, 4, 0}, Quat::Euler(0, 0, 30));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), holder);
    // The given position is the world one: with the holder at x = 10, the local x has to be 3 - 10
    // = -7.
    EXPECT_EQ(made->GetTransform().Position(), (Vec3{3, 4, 0}));
    EXPECT_NEAR(made->GetTransform().Angles().z, 30.0f, 1e-3f);
}

TEST_F(SceneCreateInstance, AMissingTemplateIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(CreateInstance(*main, "NoSuchTemplate"), nullptr);
    EXPECT_EQ(CreateInstance(*main, AssetRef<Template>{}), nullptr);
    // Two failed calls, one with an unknown name and one with an empty reference, leave two lines.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SceneCreateInstance, CloneCopiesFieldsAndRetargetsReferencesInsideTheTree) {
    SceneObject* outsider = world.CreateObject("Outsider");
    auto* outsidePartner = outsider->AddComponent<LoaderPartner>();
    SceneObject* original = world.CreateObject("Turret");
    SceneObject* barrel = world.CreateObject("Barrel", original);
    barrel->SetActive(false);
    auto* probe = original->AddComponent<LoaderProbe>();
    probe->label = "changed at run time";
    probe->tint = {0.3f, 0.2f, 0.1f, 1.0f};
    // The references cover different cases: target points inside the tree and must move to the
    // copy's own barrel, partner points outside and must stay, and targets holds the root itself
    // and a null, which keeps its slot.
    probe->target = barrel;
    probe->partner = outsidePartner;
    probe->targets = {original, nullptr};
    original->GetTransform().SetLocalPosition({1, 2, 0});

    SceneObject* copy = Clone(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Turret");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    SceneObject* copiedBarrel = copy->FindChild("Barrel");
    ASSERT_NE(copiedBarrel, nullptr);
    EXPECT_FALSE(copiedBarrel->ActiveSelf());
    auto* copied = copy->Find<LoaderProbe>();
    EXPECT_EQ(copied->label, "changed at run time");
    EXPECT_EQ(copied->tint, probe->tint);
    EXPECT_EQ(copied->target.Get(), copiedBarrel);
    EXPECT_EQ(copied->partner.Get(), outsidePartner);
    ASSERT_EQ(copied->targets.size(), 2u);
    EXPECT_EQ(copied->targets[0].Get(), copy);
    EXPECT_FALSE(copied->targets[1]);
    EXPECT_EQ(copied->awakes, 1);
    EXPECT_EQ(copied->starts, 0);
    world.Tick(0.02f);
    EXPECT_EQ(copied->starts, 1);
}

} // namespace
} // namespace engine::test
