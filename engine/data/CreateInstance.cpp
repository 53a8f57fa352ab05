#include "engine/data/CreateInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/ObjectBuilder.h"

#include <optional>
#include <unordered_map>

namespace engine {

namespace {
struct Pose {
    Vec3 position;
    Quat rotation;
};

void LogLine(const std::string& line) {
    Log::Error("Scene", line);
}

// Places the finished tree and runs its OnCreate calls; Starts stay queued in the world.
SceneObject* Finish(World& world, SceneObject* root, const std::optional<Pose>& pose) {
    if (pose) {
        root->GetTransform().SetPosition(pose->position);
        root->GetTransform().SetRotation(pose->rotation);
    }
    world.OnCreateTree(*root);
    return root;
}

SceneObject* FromTemplate(Scene& scene, const std::shared_ptr<const Template>& tmpl, const std::string& name,
                          SceneObject* parent, const std::optional<Pose>& pose) {
    if (!tmpl) {
        Log::Error("Scene", name.empty() ? std::string("CreateInstance: no template given")
                                         : "CreateInstance: no template named \"" + name + "\"");
        return nullptr;
    }
    World& world = scene.GetWorld();
    world.BeginBuild();
    ObjectBuilder builder(parent ? parent->GetScene() : scene, &world.Assets(), LogLine);
    SceneObject* root = builder.Build(tmpl, parent);
    builder.ResolveReferences();
    world.EndBuild();
    return Finish(world, root, pose);
}

std::shared_ptr<const Template> Named(Scene& scene, const std::string& name) {
    return Template::Load(scene.GetWorld().Assets(), name);
}

SceneObject* CloneTree(SceneObject& original, SceneObject* parent, const std::optional<Pose>& pose) {
    World& world = original.GetWorld();
    Scene& scene = parent ? parent->GetScene() : original.GetScene();

    std::vector<SceneObject*> sources;
    std::unordered_map<const SceneObject*, size_t> indexOf;
    original.ForEachInTree([&](SceneObject& o) {
        indexOf[&o] = sources.size();
        sources.push_back(&o);
    });
    // References into the tree become "#index", others "@index" into `outside`.
    std::vector<Ref<SceneObject>> outside;
    auto writeRef = [&](const RefSlot& slot) -> Json {
        SceneObject* target = slot.TargetObject();
        if (!target) return nullptr;
        if (auto it = indexOf.find(target); it != indexOf.end())
            return Json::object({{"ref", "#" + std::to_string(it->second)}});
        outside.emplace_back(target);
        return Json::object({{"ref", "@" + std::to_string(outside.size() - 1)}});
    };

    struct Copied {
        Component* component;
        Json fields;
    };
    std::vector<Copied> copied;
    std::vector<SceneObject*> copies;
    world.BeginBuild();
    for (SceneObject* source : sources) {
        SceneObject* under = source == &original ? parent : copies[indexOf[source->Parent()]];
        SceneObject* copy = scene.NewObject(source->Name(), under);
        copies.push_back(copy);
        copy->SetTag(source->Tag());
        copy->SetLayer(source->Layer());
        copy->SetActive(source->ActiveSelf());
        const Transform& from = source->GetTransform();
        copy->GetTransform().SetLocalPosition(from.LocalPosition());
        copy->GetTransform().SetLocalRotation(from.LocalRotation());
        copy->GetTransform().SetLocalScale(from.LocalScale());
        for (const auto& component : source->Components()) {
            const std::string_view type = component->TypeName();
            auto made = TypeRegistry::Instance().Create(type);
            if (!made) {
                Log::Error("Scene", "Clone: " + source->Path() +
                                        ": a component of an unregistered type is not copied");
                continue;
            }
            Json fields;
            JsonFieldWriter writer(fields);
            writer.SetRefWriter(writeRef);
            component->Fields(writer);
            Component* added = copy->AddComponent(std::move(made));
            added->SetEnabled(component->Enabled());
            JsonFieldReader reader(fields);
            reader.SetAssets(&world.Assets());
            added->Fields(reader);
            for (const auto& p : reader.Problems())
                LogLine("Clone: " + copy->Path() + ": " + std::string(type) + "." + p.field + ": " +
                        p.message);
            if (reader.SawReferences()) copied.push_back({added, std::move(fields)});
        }
    }
    for (auto& c : copied) {
        JsonFieldReader reader(c.fields, JsonFieldReader::Pass::References);
        reader.SetRefResolver([&](const std::string& id, std::string&) -> SceneObject* {
            const size_t i = std::stoul(id.substr(1));
            return id[0] == '#' ? copies[i] : outside[i].Get();
        });
        c.component->Fields(reader);
    }
    world.EndBuild();
    return Finish(world, copies.front(), pose);
}
} // namespace

SceneObject* CreateInstance(Scene& scene, const AssetRef<Template>& tmpl, SceneObject* parent, Vec3 position,
                            Quat rotation) {
    return FromTemplate(scene, tmpl.asset, tmpl.name, parent, Pose{position, rotation});
}

SceneObject* CreateInstance(Scene& scene, const AssetRef<Template>& tmpl, SceneObject* parent) {
    return FromTemplate(scene, tmpl.asset, tmpl.name, parent, std::nullopt);
}

SceneObject* CreateInstance(Scene& scene, const std::string& templateName, SceneObject* parent, Vec3 position,
                            Quat rotation) {
    return FromTemplate(scene, Named(scene, templateName), templateName, parent, Pose{position, rotation});
}

SceneObject* CreateInstance(Scene& scene, const std::string& templateName, SceneObject* parent) {
    return FromTemplate(scene, Named(scene, templateName), templateName, parent, std::nullopt);
}

SceneObject* Clone(SceneObject& original, SceneObject* parent, Vec3 position, Quat rotation) {
    return CloneTree(original, parent, Pose{position, rotation});
}

SceneObject* Clone(SceneObject& original, SceneObject* parent) {
    return CloneTree(original, parent, std::nullopt);
}

} // namespace engine
