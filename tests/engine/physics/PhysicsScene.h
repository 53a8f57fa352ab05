#pragma once
// Small worlds for the physics tests, built in code: ground, boxes, circles and a component that records
// the contact and trigger events its object receives.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

struct Event {
    std::string kind; // "enter", "stay", "exit", "trigger-enter", "trigger-stay", "trigger-exit"
    std::string other;
    Vec2 point;
    Vec2 normal;
    int contactCount = 0;
    uint64_t step = 0;
};

class EventLog final : public Component {
public:
    std::vector<Event> events;
    // Runs inside a handler, after the event is recorded.
    std::function<void(const Event&)> onEvent;

    void OnContactBegin(const Contact& c) override { Add("enter", c); }
    void OnContactStay(const Contact& c) override { Add("stay", c); }
    void OnContactEnd(const Contact& c) override { Add("exit", c); }
    void OnTriggerBegin(Collider& other) override { Add("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { Add("trigger-stay", other); }
    void OnTriggerEnd(Collider& other) override { Add("trigger-exit", other); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Event& e : events) kinds.push_back(e.kind);
        return kinds;
    }

private:
    void Add(const std::string& kind, const Contact& c) {
        Record({kind, c.otherObject->Name(), c.point, c.normal, c.contactCount, GetTime().fixedStepCount});
    }
    void Add(const std::string& kind, Collider& other) {
        Record({kind, other.Owner().Name(), {}, {}, 0, GetTime().fixedStepCount});
    }
    void Record(const Event& e) {
        events.push_back(e);
        if (onEvent) onEvent(e);
    }
};

// Runs a function in every PhysicsStep of its object.
class EachStep final : public Component {
public:
    std::function<void()> run;
    void PhysicsStep() override {
        if (run) run();
    }
};

// Reads the number and vector fields it visits, and writes those named in `writes` as scene data would.
class FieldProbe final : public FieldVisitor {
public:
    std::map<std::string, double> numbers;
    std::map<std::string, Vec2> vectors;
    std::map<std::string, double> writes;

    void Field(std::string_view, bool&) override {}
    void Field(std::string_view name, int& v) override { Number(name, v); }
    void Field(std::string_view name, float& v) override { Number(name, v); }
    void Field(std::string_view name, double& v) override { Number(name, v); }
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view name, Vec2& v) override { vectors[std::string(name)] = v; }
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void RefField(std::string_view, RefSlot&) override {}
    void AssetField(std::string_view, AssetSlot&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, size_t&, bool) override { return false; }
    void EndArray() override {}
    using FieldVisitor::Field;

private:
    template <class T> void Number(std::string_view name, T& v) {
        const std::string key(name);
        if (auto it = writes.find(key); it != writes.end()) v = static_cast<T>(it->second);
        numbers[key] = static_cast<double>(v);
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsScene() {
        Layers::Reset();
        physics.SetGravity({0.0f, -10.0f});
    }
    ~PhysicsScene() override {
        // Tearing the world down ends its contacts; the tests' handlers hold locals that are gone by then.
        world.ForEachObject([](SceneObject& o) {
            for (EventLog* log : o.FindEach<EventLog>()) log->onEvent = nullptr;
        });
        Layers::Reset();
    }

    SceneObject* Object(const std::string& name, Vec2 position, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        return o;
    }
    // A box collider on its own object; with a body of `type` unless static without one.
    SceneObject* Box(const std::string& name, Vec2 position, Vec2 size, const Body2D::Type* type = nullptr) {
        SceneObject* o = Object(name, position);
        if (type) o->AddComponent<Body2D>()->SetBodyType(*type);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    SceneObject* Ground() { return Box("ground", {0.0f, -0.5f}, {20.0f, 1.0f}); }
    SceneObject* DynamicBox(const std::string& name, Vec2 position, Vec2 size = {1.0f, 1.0f}) {
        static const Body2D::Type dynamic = Body2D::Type::Dynamic;
        return Box(name, position, size, &dynamic);
    }
    EventLog* Log(SceneObject* o) { return o->AddComponent<EventLog>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }

    World world;
    Physics2D& physics = world.System<Physics2D>();
};

} // namespace physics_test
