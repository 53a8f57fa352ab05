// The gallery's exhibits are the game's real templates held still: over some seconds none leaves its
// stand (turning ones only turn), and nothing is fired, spawned or blown up.

#include "tests/game/progress/GameRun.h"

#include "engine/core/Transform.h"
#include "engine/data/ObjectLocator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game {
namespace {

TEST(Gallery, NoExhibitLeavesItsStandOrMakesAnything) {
    test::GameRun g;
    ASSERT_TRUE(g.Load("Gallery"));
    std::map<std::string, engine::Vec3> exhibits;
    int objects = 0;
    const auto count = [&] {
        int n = 0;
        g.world.ForEachObject([&](engine::SceneObject&) { ++n; });
        return n;
    };
    g.world.ForEachObject([&](engine::SceneObject& o) {
        if (o.Parent() && o.Parent()->Name().starts_with("Stand ") && o.Name() != "pedestal")
            exhibits[o.Path()] = o.GetTransform().Position();
    });
    objects = count();
    ASSERT_EQ(exhibits.size(), 32u);
    g.Run(6.0);
    for (const auto& [path, at] : exhibits) {
        engine::SceneObject* o = engine::ObjectLocator::Find(g.world, path);
        ASSERT_TRUE(o) << path << " is gone";
        const engine::Vec3 now = o->GetTransform().Position();
        EXPECT_LT((now - at).Length(), 0.01f) << path;
    }
    EXPECT_EQ(count(), objects) << "something was made or destroyed";
}

} // namespace
} // namespace game
