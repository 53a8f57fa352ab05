#pragma once
// Creating objects while the game runs: instances of templates, and copies of live object trees.
//
// `scene` is the scene of the object whose code creates (Owner().GetScene()): without a parent the new
// object goes to the top level of that scene, so instances made by a level loaded beside another scene
// stay with the level; with a parent it goes under the parent, in the parent's scene.
//
// OnCreate and OnEnabled run at once, inside the call, for what is active; BeforeFirstFrame waits until the
// creating code has returned and runs before the new object's first physics or frame step, so the caller can
// set the pose, velocity and fields first. With a position and rotation, they are the new object's
// world pose; without, the template's (or the original's) local pose is kept under the new parent.
//
// Instances are named as their template (its root's "name", else the template's name); clones as
// their original. Both need the world's asset database. nullptr (logged) when there is no template.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Quat.h"
#include "engine/data/Template.h"

#include <string>

namespace engine {

class Scene;
class SceneObject;

SceneObject* CreateInstance(Scene& scene, const AssetRef<Template>& tmpl, SceneObject* parent, Vec3 position,
                            Quat rotation);
SceneObject* CreateInstance(Scene& scene, const AssetRef<Template>& tmpl, SceneObject* parent = nullptr);
SceneObject* CreateInstance(Scene& scene, const std::string& templateName, SceneObject* parent, Vec3 position,
                            Quat rotation);
SceneObject* CreateInstance(Scene& scene, const std::string& templateName, SceneObject* parent = nullptr);

// A copy of `original` and its descendants: every component's fields are copied through Fields(), and
// references that point inside the tree point at the copy's own objects (others keep their target).
// Without a parent the copy goes to the top level of the original's scene.
SceneObject* Clone(SceneObject& original, SceneObject* parent, Vec3 position, Quat rotation);
SceneObject* Clone(SceneObject& original, SceneObject* parent = nullptr);

} // namespace engine
