// Touches counted per object: the first collider of an object begins its touch, the last to leave ends
// it, and objects are told apart.

#include "engine/physics/ObjectTouches.h"

#include "engine/core/World.h"
#include "engine/physics/Contact.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ObjectTouches, AnObjectTouchesFromItsFirstColliderInUntilItsLastIsOut) {
    World world;
    world.CreateScene("touches");
    SceneObject* robot = world.CreateObject("robot");
    SceneObject* crate = world.CreateObject("crate");
    Contact byRobot;
    byRobot.otherObject = robot;
    Contact byCrate;
    byCrate.otherObject = crate;

    ObjectTouches touches;
    EXPECT_TRUE(touches.Begin(byRobot)) << "its box";
    EXPECT_FALSE(touches.Begin(byRobot)) << "a wheel of the same robot";
    EXPECT_TRUE(touches.Begin(byCrate));
    EXPECT_FALSE(touches.End(byRobot));
    EXPECT_TRUE(touches.End(byRobot)) << "its last collider out";
    EXPECT_FALSE(touches.End(byRobot)) << "an end without a begin";
    EXPECT_TRUE(touches.Begin(byRobot)) << "a new touch";
    EXPECT_TRUE(touches.End(byCrate));
}
