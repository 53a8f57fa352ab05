/*
 * Builds new object trees while the world runs, either from a template or as a copy of a live
 * tree. The objects, their fields and the references between them are made between BeginBuild and
 * EndBuild; Finish then sets the pose, and only after that does OnCreateTree run on the complete
 * tree. Templates go through ObjectBuilder, copies through TreeCopy, which writes component fields
 * to Json and reads them into new components. The public functions differ in where the tree comes
 * from and in whether they pass a Pose.
 */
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
// World pose for the new root; std::nullopt in its place leaves the local pose that the build or
// the copy gave it.
struct Pose {
    Vec3 position;
    Quat rotation;
};

void LogLine(const std::string& line) {
    Log::Error("Scene", line);
}

// Places the finished tree and runs its OnCreate calls; Starts stay queued in the world.
SceneObject* Finish(World& world, SceneObject* root, const std::optional<Pose>& pose) {
    // The root already has its parent here, which a world pose needs, and OnCreate code run below
    // sees the final pose. Scale is left alone.
    if (pose) {
        root->GetTransform().SetPosition(pose->position);
        root->GetTransform().SetRotation(pose->rotation);
    }
    world.OnCreateTree(*root);
    return root;
}

// `name` serves only the log message. The check comes before BeginBuild, so the early return
// leaves no build open.
SceneObject* FromTemplate(Scene& scene, const std::shared_ptr<const Template>& tmpl, const std::string& name,
                          SceneObject* parent, const std::optional<Pose>& pose) {
    if (!tmpl) {
        Log::Error("Scene", name.empty() ? std::string("CreateInstance: no template given")
                                         : "CreateInstance: no template named \"" + name + "\"");
        return nullptr;
    }
    World& world = scene.GetWorld();
    world.BeginBuild();
    // A parent's scene takes the place of `scene`, so the instance and its parent share one scene.
    ObjectBuilder builder(parent ? parent->GetScene() : scene, &world.Assets(), LogLine);
    SceneObject* root = builder.Build(tmpl, parent);
    // References wait until the whole tree stands, since one may point at an object built after
    // the one that holds it.
    builder.ResolveReferences();
    world.EndBuild();
    return Finish(world, root, pose);
}

std::shared_ptr<const Template> Named(Scene& scene, const std::string& name) {
    return Template::Load(scene.GetWorld().Assets(), name);
}

// A copy of one object tree. References into the tree are written as "#index" and point at the copy;
// others are written as "@index" into `outside` and keep pointing where they did.
class TreeCopy {
public:
    // Lists the tree before anything is copied, so a copy placed under one of the original's own
    // descendants is not itself copied. An object's index in sources_ is also its number in
    // "#index".
    explicit TreeCopy(SceneObject& original) : original_(original), world_(original.GetWorld()) {
        original.ForEachInTree([&](SceneObject& o) {
            indexOf_[&o] = sources_.size();
            sources_.push_back(&o);
        });
    }

    // Copies in the order of sources_, which must have each parent ahead of its children: a child
    // finds its new parent in copies_ as filled so far. For a root, its child and its grandchild
    // the indices are 0, 1 and 2, and copying the grandchild reads copies_[1]. Only the root goes
    // under `parent`.
    SceneObject* Make(SceneObject* parent) {
        Scene& scene = parent ? parent->GetScene() : original_.GetScene();
        for (SceneObject* source : sources_) {
            SceneObject* under = source == &original_ ? parent : copies_[indexOf_[source->Parent()]];
            SceneObject* copy = CopyObject(scene, *source, under);
            copies_.push_back(copy);
            for (const auto& component : source->Components()) CopyComponent(*component, *copy);
        }
        ResolveReferences();
        return copies_.front();
    }

private:
    // A component whose fields hold references, with the Json they were written to, kept for
    // ResolveReferences.
    struct Copied {
        Component* component;
        Json fields;
    };

    // Copies local values, so descendants keep their place relative to their new parents.
    static SceneObject* CopyObject(Scene& scene, const SceneObject& source, SceneObject* under) {
        SceneObject* copy = scene.NewObject(source.Name(), under);
        copy->SetTag(source.Tag());
        copy->SetLayer(source.Layer());
        copy->SetActive(source.ActiveSelf());
        const Transform& from = source.GetTransform();
        copy->GetTransform().SetLocalPosition(from.LocalPosition());
        copy->GetTransform().SetLocalRotation(from.LocalRotation());
        copy->GetTransform().SetLocalScale(from.LocalScale());
        return copy;
    }

    // Fields go through the scene format, as a template's would; references are kept for the last pass.
    void CopyComponent(Component& component, SceneObject& copy) {
        const std::string_view type = component.TypeName();
        auto made = TypeRegistry::Instance().Create(type);
        if (!made) {
            Log::Error("Scene", "Clone: " + component.Owner().Path() +
                                    ": a component of an unregistered type is not copied");
            return;
        }
        Json fields;
        JsonFieldWriter writer(fields);
        // Must be set before Fields() runs: it turns each target into an id that has a meaning
        // only within this TreeCopy.
        writer.SetRefWriter([this](const RefSlot& slot) { return WriteRef(slot); });
        component.Fields(writer);
        Component* added = copy.AddComponent(std::move(made));
        added->SetEnabled(component.Enabled());
        JsonFieldReader reader(fields);
        reader.SetAssets(&world_.Assets());
        added->Fields(reader);
        for (const auto& p : reader.Problems())
            LogLine("Clone: " + copy.Path() + ": " + std::string(type) + "." + p.field + ": " + p.message);
        // Moved only now that the first reader is done with it. A component without references
        // needs no second pass.
        if (reader.SawReferences()) copied_.push_back({added, std::move(fields)});
    }

    // In a tree of three objects the last is written as "#2"; the first target outside becomes
    // "@0". An empty reference is written as null. An outside target met twice gets two entries,
    // which lead to the same object.
    Json WriteRef(const RefSlot& slot) {
        SceneObject* target = slot.TargetObject();
        if (!target) return nullptr;
        if (auto it = indexOf_.find(target); it != indexOf_.end())
            return Json::object({{"ref", "#" + std::to_string(it->second)}});
        outside_.emplace_back(target);
        return Json::object({{"ref", "@" + std::to_string(outside_.size() - 1)}});
    }

    // Reads the kept Json again once copies_ is complete: "#2" gives copies_[2] and "@0" gives
    // outside_[0]. The ids come from WriteRef, so what follows the first character is an index
    // into the matching list.
    void ResolveReferences() {
        for (auto& c : copied_) {
            JsonFieldReader reader(c.fields, JsonFieldReader::Pass::References);
            reader.SetRefResolver([&](const std::string& id, std::string&) -> SceneObject* {
                const size_t i = std::stoul(id.substr(1));
                return id[0] == '#' ? copies_[i] : outside_[i].Get();
            });
            c.component->Fields(reader);
        }
    }

    SceneObject& original_;
    World& world_;
    std::vector<SceneObject*> sources_;
    std::unordered_map<const SceneObject*, size_t> indexOf_;
    std::vector<Ref<SceneObject>> outside_;
    std::vector<Copied> copied_;
    // Runs parallel to sources_: copies_[i] is the copy of sources_[i].
    std::vector<SceneObject*> copies_;
};

// The temporary TreeCopy is gone at the end of its statement, before Finish runs any OnCreate
// code.
SceneObject* CloneTree(SceneObject& original, SceneObject* parent, const std::optional<Pose>& pose) {
    World& world = original.GetWorld();
    world.BeginBuild();
    SceneObject* root = TreeCopy(original).Make(parent);
    world.EndBuild();
    return Finish(world, root, pose);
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
