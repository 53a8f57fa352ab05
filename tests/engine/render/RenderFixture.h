#pragma once
// A world with a screen, a camera 10 units in front of the plane z = 0 and sprites made on the spot.

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>
#include <string>

namespace engine::test {

// A square of side 2 around its centre, in one colour.
inline AssetRef<Sprite> SquareSprite(const std::string& color = "#ffffff") {
    const auto json = Json::parse(
        R"({"shapes": [{"polygon": [[-1, -1], [1, -1], [1, 1], [-1, 1]], "color": ")" + color + R"("}]})");
    return {"square", Sprite::FromJson(json, "square")};
}

struct RenderWorld {
    World world;
    Camera* camera;

    RenderWorld() {
        world.CreateScene("render");
        InputOf(world).SetScreenSize(1280, 720);
        SceneObject* eye = world.CreateObject("camera");
        eye->GetTransform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
    }

    SpriteRenderer* AddSprite(const std::string& name, Vec3 position,
                              AssetRef<Sprite> sprite = SquareSprite()) {
        SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        return r;
    }
};

} // namespace engine::test
