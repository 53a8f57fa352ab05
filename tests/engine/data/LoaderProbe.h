/*
 * Offers its members to a visitor through Fields, lets two named operations change some of them,
 * and notes in plain members what its lifecycle hooks saw. A test can load or build a probe, run
 * the world, and compare those notes with the fields.
 */
#pragma once
// A test-only component with a field of every kind the scene format knows, and a record of its
// lifecycle calls.

#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "tests/engine/data/LoaderPartner.h"

namespace engine::test {

class LoaderProbe final : public Component {
public:
    struct Settings {
        int level = 1;
        std::vector<float> weights;
        void Fields(FieldVisitor& v) {
            v.Field("level", level);
            v.Field("weights", weights);
        }
    };

    int count = 1;
    float speed = 2.0f;
    std::string label = "probe";
    Vec3 offset;
    Color tint = Color::White();
    Settings settings;
    Ref<SceneObject> target;
    Ref<LoaderPartner> partner;
    std::vector<Ref<SceneObject>> targets;
    AssetRef<Template> spawnTemplate;

    // Not fields: what the world called, and what OnCreate saw.
    int awakes = 0;
    int starts = 0;
    // Tells whether target already pointed at an object when OnCreate ran, and so whether
    // references were filled in before that call.
    bool targetSetAtOnCreate = false;
    // A copy taken in BeforeFirstFrame, so later changes to count don't show. With the default
    // count of 1, an AddCount of 4 before that hook makes it 5.
    int countAtStart = 0;

    void Fields(FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("settings", settings);
        v.Field("target", target);
        v.Field("partner", partner);
        v.Field("targets", targets);
        v.Field("spawnTemplate", spawnTemplate);
    }
    void Operations(OperationVisitor& ops) override {
        // Adds to count instead of setting it, so running it twice by mistake would show.
        ops.OpInt("AddCount", [this](int n) { count += n; });
        ops.OpString("Rename", [this](const std::string& s) { label = s; });
    }
    void OnCreate() override {
        ++awakes;
        // The cast is explicit because this stores a yes or no, not the reference itself.
        targetSetAtOnCreate = static_cast<bool>(target);
    }
    void BeforeFirstFrame() override {
        ++starts;
        countAtStart = count;
    }
};

} // namespace engine::test
