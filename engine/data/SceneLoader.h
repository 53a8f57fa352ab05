#pragma once
// Builds scenes from their JSON files, as the world's scene loader (World::SetSceneLoader):
//
//   { "scene": "Level-0", "template": "LevelSkeleton", "objects": [ OBJECT, ... ] }
//   (an optional "gravity": [x, y] overrides the project's, (0, -9.81) as shipped)
//   OBJECT = { "name": "Zarbo", "id": "zarbo", "template": "Zarbo", "tag": "Player", "layer": "Player",
//              "active": true, "position": [x, y, z], "rotation": z or [x, y, z], "scale": [x, y, z],
//              "components": [ { "type": "PlayerControl", "superjumps": 3, ... }, ... ],
//              "children": [ OBJECT, ... ] }
//
// A scene name ("Level-0") reads assets/scenes/Level-0.json; anything with a "/" or ending in ".json" is
// a path. The scene's name is its file name without the folder and ".json"; a "scene" member that says
// otherwise is reported.
//
// "template" starts the scene from a scene template, assets/templates/NAME.json holding only
// { "objects": [ OBJECT, ... ] }: its objects are built first, then each of the scene's top-level entries
// overrides the template's top-level object of the same name (each once, as children override a
// template's children), or adds an object. The template's ids and the scene's are one set, so the
// template's objects may refer to objects the scene adds and the other way round. Component types come from
// the TypeRegistry and their fields from Fields() (see JsonFieldReader.h for the values; "enabled": false
// disables a component). Templates and ids: see ObjectBuilder.h. References resolve once the whole file is
// built.
//
// Bad data never crashes a load: a file that is not JSON is one log line and an empty scene; each
// unknown type, field or reference and each value of the wrong kind is logged once under the tag
// "Scene" as `file: object/path: Component.field: message`, the default stays and the rest loads.

#include "engine/core/Vec2.h"
#include "engine/data/ObjectBuilder.h"

#include <functional>
#include <string>

namespace engine {

class AssetDatabase;
class Scene;
class World;

class SceneLoader {
public:
    explicit SceneLoader(AssetDatabase& assets);

    // Makes this the world's scene loader; the loader must outlive the world's use of it.
    void Install(World& world);
    // Called with a scene's "gravity" when its file gives one; Install connects the world's physics
    // unless a handler was set before.
    void SetGravityHandler(std::function<void(Vec2)> handler) { gravityHandler_ = std::move(handler); }
    // Where problems go; the log by default.
    void SetReporter(ObjectBuilder::Reporter reporter) { reporter_ = std::move(reporter); }

    // The file a scene name or path stands for.
    std::string FileOf(const std::string& nameOrPath) const;
    // True when that file exists and holds a JSON object; else false with `error` saying what is wrong
    // (no such file, a folder, the parse error). What the programs check before anything runs.
    bool CheckFile(const std::string& nameOrPath, std::string& error) const;
    // Fills `scene` from its file (scene.Path()); false when there is no such file. Call inside
    // World::BeginBuild / EndBuild, as World::LoadScene does.
    bool Load(World& world, Scene& scene);
    // The same with a builder of the caller's, which then resolves the references (the checker).
    bool Load(Scene& scene, ObjectBuilder& builder);

    ObjectBuilder MakeBuilder(Scene& scene) const;

private:
    // The top-level objects of the scene template that `name` names, built into `scope`.
    std::vector<SceneObject*> BuildBase(const Json& name, const std::string& file,
                                        ObjectBuilder::IdScope& scope, ObjectBuilder& builder);

    AssetDatabase& assets_;
    std::function<void(Vec2)> gravityHandler_;
    ObjectBuilder::Reporter reporter_;
};

} // namespace engine
