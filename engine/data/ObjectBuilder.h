#pragma once
// Builds scene objects from OBJECT entries of the scene format (see SceneLoader.h), for scene files,
// templates and their instances. No callback runs while building: the caller wraps the build in
// World::BeginBuild / EndBuild and runs World::OnCreateTree afterwards.
//
// An entry with "template" starts from that template's tree, and the rest of the entry overrides it:
// attributes replace the template's, components are matched by type (the second BoxCollider of the
// entry with the template's second one) and their fields merged, children are matched by name and
// merged the same way, and everything else is appended. Ids are local to their file: each template
// instance has ids of its own, so a reference inside a template points at the instance's own objects,
// while references written in the scene resolve to the scene's ids (including an id that the scene gives
// to a template instance or to one of its children by overriding it).
//
// Bad data never stops a build: each problem is reported once, as
//   file: object/path: Component.field: message
// and the default stays. Problems inside a template are reported with the template's file, the first
// time that template is used.

#include "engine/core/Ref.h"
#include "engine/data/AssetDatabase.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scene;
class SceneObject;
class Template;

class ObjectBuilder {
public:
    using Reporter = std::function<void(const std::string& line)>;
    // A layer's number for its name, or -1 when there is no such layer.
    using LayerLookup = std::function<int(std::string_view name)>;
    // Whether the project defines a tag.
    using TagLookup = std::function<bool(std::string_view tag)>;
    // The ids of one file, or of one template instance.
    struct IdScope {
        std::unordered_map<std::string, Ref<SceneObject>> ids;
    };

    // `assets` may be null when no entry names a template or an asset.
    ObjectBuilder(Scene& scene, AssetDatabase* assets, Reporter reporter);

    // Layer names for every builder (the project's; scene loads and instantiation alike). Without one
    // only layer numbers are understood.
    static void SetLayerLookup(LayerLookup lookup);
    // The project's tags; without one every tag is taken. An unknown tag is reported and kept.
    static void SetTagLookup(TagLookup lookup);
    // Keeps a file's JSON alive until the references into it are resolved.
    void Hold(std::shared_ptr<const void> data) { held_.push_back(std::move(data)); }

    IdScope& NewScope();
    // One entry of `file`, under `parent` or at the top level of the scene.
    SceneObject* Build(const Json& entry, const std::string& file, IdScope& scope, SceneObject* parent);
    // An instance of a template, with ids of its own.
    SceneObject* Build(const std::shared_ptr<const Template>& tmpl, SceneObject* parent);
    // Entries at the top level of the scene; returns the objects made. An entry named like one of
    // `bases` (objects the scene's template made) overrides it, each base once, as children override a
    // template's children. `report` false keeps a file's problems from being reported twice.
    std::vector<SceneObject*> BuildTopLevel(const Json& entries, const std::string& file, IdScope& scope,
                                            std::vector<SceneObject*> bases, bool report = true);
    // Assigns the references gathered so far; call once every object they may name exists.
    void ResolveReferences();

    // Reports a problem with the file as a whole (the scene header).
    void ReportFile(const std::string& file, const std::string& message);
    // Templates named by template fields, in the order first met (the checker builds them too).
    const std::vector<std::string>& TemplatesNamed() const { return templatesNamed_; }

private:
    struct Source {
        std::string file;
        IdScope* scope;
        bool report; // false for a template already reported on
    };
    struct PendingRefs {
        Ref<Component> component;
        const Json* entry;
        Source source;
        std::string path;
        std::string type;
    };

    void Apply(SceneObject& object, const Json& entry, const Source& source, const std::string& base,
               bool fresh, int depth);
    void ExpandTemplate(SceneObject& object, const std::shared_ptr<const Template>& tmpl, int depth);
    void ApplyAttributes(SceneObject& object, const Json& entry, const Source& source,
                         const std::string& base);
    void ApplyComponents(SceneObject& object, const Json& list, const Source& source,
                         const std::string& path);
    void ApplyChildren(SceneObject& object, const Json& list, const Source& source, const std::string& path,
                       int depth);
    // Each entry overrides the first of `existing` with its name (taking it out of the list) or builds a
    // new object under `parent` (the top level when null).
    std::vector<SceneObject*> ApplyEntries(const Json& list, std::vector<SceneObject*> existing,
                                           SceneObject* parent, const Source& source, const std::string& path,
                                           int depth);
    void ApplyLayer(SceneObject& object, const Json& value, const Source& source, const std::string& path);
    void Report(const Source& source, const std::string& path, std::string_view subject,
                const std::string& message);

    Scene& scene_;
    AssetDatabase* assets_;
    Reporter reporter_;
    std::deque<IdScope> scopes_;
    std::vector<PendingRefs> pending_;
    std::vector<std::shared_ptr<const void>> held_; // the JSON that pending_ points into
    std::vector<std::string> expanding_;            // template names, to catch cycles
    std::vector<std::string> templatesNamed_;
    std::set<std::string> reported_;
};

} // namespace engine
