#pragma once
// A world with a 1600 x 900 screen (canvas scale 2) and a canvas, elements placed from its bottom-left
// corner, and pointer input played through whole frames.

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <string>
#include <vector>

namespace engine::test {

// Fills a component's fields by name as scene data would: numbers (bools, ints and floats), lists of
// strings and references to objects.
class FieldSetter final : public FieldVisitor {
public:
    std::map<std::string, float> numbers;
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, SceneObject*> refs;

    void Field(std::string_view name, bool& v) override { v = Number(name, v ? 1.0f : 0.0f) != 0.0f; }
    void Field(std::string_view name, int& v) override {
        v = static_cast<int>(Number(name, static_cast<float>(v)));
    }
    void Field(std::string_view name, float& v) override { v = Number(name, v); }
    void Field(std::string_view name, double& v) override { v = Number(name, static_cast<float>(v)); }
    void Field(std::string_view name, std::string& v) override {
        if (list_) v = (*list_)[std::stoul(std::string(name))];
    }
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void RefField(std::string_view name, RefSlot& slot) override {
        if (auto it = refs.find(std::string(name)); it != refs.end()) slot.Assign(it->second);
    }
    void AssetField(std::string_view, AssetSlot&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    bool BeginArray(std::string_view name, size_t& size, bool) override {
        auto it = lists.find(std::string(name));
        if (it == lists.end()) return false;
        list_ = &it->second;
        size = list_->size();
        return true;
    }
    void EndArray() override { list_ = nullptr; }

private:
    float Number(std::string_view name, float current) const {
        auto it = numbers.find(std::string(name));
        return it == numbers.end() ? current : it->second;
    }
    const std::vector<std::string>* list_ = nullptr;
};

struct UIWorld {
    World world;
    SceneObject* canvas;

    UIWorld() {
        world.CreateScene("ui");
        InputOf(world).SetScreenSize(1600, 900);
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
    }

    // An element with an image, its pivot at its bottom-left corner, placed from the parent's bottom-left
    // in reference units.
    SceneObject* Element(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
        o->AddComponent<Image>();
        UiRect* r = o->Find<UiRect>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition(at);
        r->SetSizeDelta(size);
        return o;
    }

    Input& In() { return InputOf(world); }
    void Frame() { world.Tick(1.0f / 60); }
    void Click(Vec2 pixel) {
        In().SetMousePosition(pixel);
        In().SetMouseButton(0, true);
        Frame();
        In().SetMouseButton(0, false);
        Frame();
    }
};

} // namespace engine::test
