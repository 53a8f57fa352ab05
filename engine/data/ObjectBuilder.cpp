/*
 * Turns JSON entries into scene objects by laying data over data. Apply is the centre: it expands
 * the entry's template into the object first, then writes attributes, components and children on
 * top, and ApplyChildren leads back to it through ApplyEntries. Component references wait in
 * pending_, because the objects they name may come later in the data; ResolveReferences reads
 * those entries a second time once the ids are known. The JSON must therefore stay alive and
 * unchanged until then, which held_ is for. The layer and tag lookups are shared by all builders.
 */
#include "engine/data/ObjectBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/Template.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Deeper trees than this are bad data (or a template nesting itself through its children).
constexpr int kMaxDepth = 100;

// The plain attributes of an object entry, read like any record.
struct Attributes {
    // The order of these members matters: ApplyAttributes fills the struct by position with the
    // object's current values.
    std::string name;
    std::string tag;
    bool active = true;
    Vec3 position;
    Vec3 scale;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("active", active);
        v.Field("position", position);
        v.Field("scale", scale);
    }
};

// A local static is made on first use, so a lookup can be set at any point of startup. It begins
// as an empty function, which callers test for before calling it.
ObjectBuilder::LayerLookup& LayerNames() {
    static ObjectBuilder::LayerLookup lookup;
    return lookup;
}

ObjectBuilder::TagLookup& TagNames() {
    static ObjectBuilder::TagLookup lookup;
    return lookup;
}

// Compares by prefix, so a longer field text that starts with "position" or "scale" is also put
// down to Transform. The other attributes belong to SceneObject.
std::string_view SubjectOf(const std::string& field) {
    return field.starts_with("position") || field.starts_with("scale") ? "Transform" : "SceneObject";
}
} // namespace

// The scene and the asset database are borrowed and must outlive the builder. The reporter is
// called without a test, so it has to hold a function.
ObjectBuilder::ObjectBuilder(Scene& scene, AssetDatabase* assets, Reporter reporter)
    : scene_(scene), assets_(assets), reporter_(std::move(reporter)) {}

// Passing an empty function takes the names away again, and ApplyLayer then goes back to accepting
// numbers alone.
void ObjectBuilder::SetLayerLookup(LayerLookup lookup) {
    LayerNames() = std::move(lookup);
}

void ObjectBuilder::SetTagLookup(TagLookup lookup) {
    TagNames() = std::move(lookup);
}

// References to earlier scopes survive this because a deque does not move its elements when it
// grows at the end. Pending references keep pointers to scopes, which a growing vector would leave
// dangling.
ObjectBuilder::IdScope& ObjectBuilder::NewScope() {
    return scopes_.emplace_back();
}

void ObjectBuilder::Report(const Source& source, const std::string& path, std::string_view subject,
                           const std::string& message) {
    if (!source.report) return;
    std::string line = source.file + ": " + path + ": ";
    if (!subject.empty()) line.append(subject).append(": ");
    line += message;
    // The whole line is the key, so the same message for another path or file still gets through,
    // while an exact repeat is dropped for the life of the builder.
    if (reported_.insert(line).second) reporter_(line);
}

// Shares reported_ with Report, but has no Source and so cannot be silenced by its report flag.
void ObjectBuilder::ReportFile(const std::string& file, const std::string& message) {
    const std::string line = file + ": " + message;
    if (reported_.insert(line).second) reporter_(line);
}

SceneObject* ObjectBuilder::Build(const Json& entry, const std::string& file, IdScope& scope,
                                  SceneObject* parent) {
    const Source source{file, &scope, true};
    if (!entry.is_object()) {
        // The entry has no usable name, so the message is placed at the parent.
        Report(source, parent ? parent->Path() : std::string("(top level)"), {},
               "expected an object {\"name\": ...}, got " + JsonText::Quote(entry));
        return nullptr;
    }
    // "Object" is a placeholder that remains when neither a template nor the entry supplies a
    // name.
    SceneObject* object = scene_.NewObject("Object", parent);
    Apply(*object, entry, source, parent ? parent->Path() : std::string(), true, 0);
    return object;
}

SceneObject* ObjectBuilder::Build(const std::shared_ptr<const Template>& tmpl, SceneObject* parent) {
    SceneObject* object = scene_.NewObject(tmpl->InstanceName(), parent);
    ExpandTemplate(*object, tmpl, 0);
    return object;
}

void ObjectBuilder::ExpandTemplate(SceneObject& object, const std::shared_ptr<const Template>& tmpl,
                                   int depth) {
    // Apply may store pointers into this template's JSON in pending_, so the builder shares
    // ownership of it from here on.
    held_.push_back(tmpl);
    // Works as a stack of the templates being expanded right now. The name is popped afterwards,
    // so two siblings may use the same template; only a template met inside its own expansion
    // counts as a cycle.
    expanding_.push_back(tmpl->Name());
    // An object made for an entry is still called "Object" here; the entry's own name, if it has
    // one, replaces this later in Apply.
    object.SetName(tmpl->InstanceName());
    // The empty base makes problem paths start at the template's root instead of the place of the
    // instance. The depth is passed on unchanged because the template's root is this very object,
    // not a child of it.
    Apply(object, tmpl->Root(), Source{tmpl->File(), &NewScope(), tmpl->FirstUse()}, {}, true, depth);
    expanding_.pop_back();
}

void ObjectBuilder::Apply(SceneObject& object, const Json& entry, const Source& source,
                          const std::string& base, bool fresh, int depth) {
    // The path the entry will have, for problems met before its name is applied.
    auto named = entry.find("name");
    const std::string& own =
        named != entry.end() && named->is_string() ? named->get_ref<const std::string&>() : object.Name();
    // With base "Room" and an entry named "Door" this gives "Room/Door". It is built before the
    // template is expanded, as that renames the object.
    const std::string provisional = base.empty() ? own : base + "/" + own;
    if (auto t = entry.find("template"); t != entry.end()) {
        if (!t->is_string()) {
            Report(source, provisional, "SceneObject.template",
                   "expected a template name, got " + JsonText::Quote(*t));
        } else if (!fresh) {
            // Only an object just made for this entry can start from a template. The rest of the
            // entry is still applied to the existing one.
            Report(source, provisional, "SceneObject.template",
                   "ignored: this entry overrides a child of the same name");
        } else {
            const std::string& name = t->get_ref<const std::string&>();
            auto tmpl = assets_ ? Template::Load(*assets_, name) : nullptr;
            if (!tmpl) {
                // One that exists has its file's own error line.
                const bool exists = assets_ && assets_->Exists("templates", name);
                // Without an asset database every template name ends up here as not found.
                Report(source, provisional, "SceneObject.template",
                       (exists ? "template \"" + name + "\" cannot be read"
                               : "no template named \"" + name + "\""));
            } else if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
                // If A has a child using B and B has a child using A, expanding_ holds A and B
                // when A turns up again. That object is left without a template tree, and the rest
                // of its entry still applies.
                Report(source, provisional, "SceneObject.template",
                       "template \"" + name + "\" contains itself");
            } else {
                ExpandTemplate(object, tmpl, depth);
            }
        }
    }
    // Comes after the template so that the entry's values win, and before the path is built
    // because it may rename the object.
    ApplyAttributes(object, entry, source, base);
    const std::string path = base.empty() ? object.Name() : base + "/" + object.Name();
    if (auto list = entry.find("components"); list != entry.end())
        ApplyComponents(object, *list, source, path);
    if (auto list = entry.find("children"); list != entry.end())
        ApplyChildren(object, *list, source, path, depth);
}

void ObjectBuilder::ApplyAttributes(SceneObject& object, const Json& entry, const Source& source,
                                    const std::string& base) {
    Transform& transform = object.GetTransform();
    // Starting from the current values means that a member the entry lacks is written back as it
    // was, which keeps what a template has set.
    Attributes attributes{object.Name(), object.Tag(), object.ActiveSelf(), transform.LocalPosition(),
                          transform.LocalScale()};
    JsonFieldReader reader(entry);
    // These members are not part of Attributes: Apply handles the template, components and
    // children, and the code below handles the other three.
    reader.SetIgnoredMembers({"id", "template", "layer", "rotation", "components", "children"});
    attributes.Fields(reader);
    reader.Finish();

    object.SetName(attributes.name);
    object.SetTag(attributes.tag);
    object.SetActive(attributes.active);
    transform.SetLocalPosition(attributes.position);
    transform.SetLocalScale(attributes.scale);
    const std::string path = base.empty() ? object.Name() : base + "/" + object.Name();
    for (const auto& p : reader.Problems())
        Report(source, path, std::string(SubjectOf(p.field)) + "." + p.field, p.message);
    // Checked only when this entry gives a tag, so one inherited from a template is not reported
    // again for each entry that overrides it.
    if (entry.contains("tag") && TagNames() && !TagNames()(object.Tag()))
        Report(source, path, "SceneObject.tag",
               "no tag \"" + object.Tag() + "\" in the project's tags (assets/project.json)");

    if (auto rotation = entry.find("rotation"); rotation != entry.end()) {
        Vec3 euler = transform.LocalAngles();
        // A single number turns the object about z: 90 becomes (0, 0, 90). The finite test is made
        // on the float, since 1e39 is a valid double but infinite as a float.
        if (rotation->is_number() && std::isfinite(rotation->get<float>())) {
            euler = {0.0f, 0.0f, rotation->get<float>()};
            transform.SetLocalAngles(euler);
        } else if (JsonFieldReader::ReadVec3(*rotation, euler, false)) {
            transform.SetLocalAngles(euler);
        } else {
            Report(source, path, "Transform.rotation",
                   "expected an angle or [x, y, z], got " + JsonText::Quote(*rotation));
        }
    }
    if (auto layer = entry.find("layer"); layer != entry.end()) ApplyLayer(object, *layer, source, path);
    if (auto id = entry.find("id"); id != entry.end()) {
        if (!id->is_string()) {
            // try_emplace leaves an id with its first owner: if two objects claim "door",
            // references to "door" keep going to the first. The scope is that of the entry's file,
            // so an id given here to a template's object is separate from the one inside the
            // template.
            Report(source, path, "SceneObject.id", "expected a string, got " + JsonText::Quote(*id));
        } else if (auto [at, added] = source.scope->ids.try_emplace(id->get<std::string>(), &object);
                   !added && at->second.Get() != &object) {
            // Naming an object again by the id it has (overriding a scene template's object) is fine.
            Report(source, path, "SceneObject.id", "duplicate id " + JsonText::Quote(*id));
        }
    }
}

void ObjectBuilder::ApplyLayer(SceneObject& object, const Json& value, const Source& source,
                               const std::string& path) {
    // Stays -1 for an unknown name, a number out of range or a value of another kind, and the
    // object then keeps the layer it had.
    int layer = -1;
    if (value.is_number_integer()) {
        // The range is tested at 64 bits before narrowing; 4294967296 cast straight to int would
        // come out as layer 0.
        const int64_t n = value.get<int64_t>();
        layer = n >= 0 && n < Layers::kCount ? static_cast<int>(n) : -1;
    } else if (value.is_string() && LayerNames()) {
        layer = LayerNames()(value.get_ref<const std::string&>());
    }
    if (layer < 0) {
        Report(source, path, "SceneObject.layer", "no layer " + JsonText::Quote(value));
    } else if (LayerNames() && Layers::LayerToName(layer).empty()) {
        // With the project's names known, a number must be one of its layers too.
        Report(source, path, "SceneObject.layer",
               "layer " + std::to_string(layer) + " has no name in the project (assets/project.json)");
    } else {
        object.SetLayer(layer);
    }
}

void ObjectBuilder::ApplyComponents(SceneObject& object, const Json& list, const Source& source,
                                    const std::string& path) {
    if (!list.is_array()) {
        Report(source, path, "SceneObject.components", "expected an array, got " + JsonText::Quote(list));
        return;
    }
    // Entries are matched by type with the components that exist already, in order.
    std::vector<Component*> existing;
    // The list is taken before anything is added, so an entry never matches a component made by an
    // earlier one. With one BoxCollider present and two in the entry, the first changes it and the
    // second adds another.
    for (const auto& c : object.Components()) existing.push_back(c.get());
    for (const Json& entry : list) {
        // end() stands for both cases, an entry that is no object and one without a type.
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (type == entry.end() || !type->is_string()) {
            Report(source, path, "SceneObject.components",
                   "expected {\"type\": name, ...}, got " + JsonText::Quote(entry));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        Component* component = nullptr;
        auto match = std::find_if(existing.begin(), existing.end(),
                                  [&](Component* c) { return c && c->TypeName() == typeName; });
        if (match != existing.end()) {
            component = *match;
            *match = nullptr; // each existing component is matched once
        } else if (auto made = TypeRegistry::Instance().Create(typeName)) {
            component = object.AddComponent(std::move(made));
        } else {
            // Nothing was created, so the entry's other members are skipped with it.
            Report(source, path, typeName, "unknown component type");
            continue;
        }

        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean())
                component->SetEnabled(enabled->get<bool>());
            else
                Report(source, path, typeName + ".enabled",
                       "expected true or false, got " + JsonText::Quote(*enabled));
        }
        JsonFieldReader reader(entry);
        reader.SetAssets(assets_);
        // Notes the name once and builds nothing, unlike the "template" member of an object entry.
        reader.SetAssetObserver([this](std::string_view kind, const std::string& name) {
            if (kind == "template" &&
                std::find(templatesNamed_.begin(), templatesNamed_.end(), name) == templatesNamed_.end())
                templatesNamed_.push_back(name);
        });
        reader.SetIgnoredMembers({"type", "enabled"});
        component->Fields(reader);
        reader.Finish();
        for (const auto& p : reader.Problems()) Report(source, path, typeName + "." + p.field, p.message);
        // The entry is kept by address, not copied. A template's entry is queued before the scene
        // entry that overrides the same component, so the scene's reference is assigned last and
        // wins.
        if (reader.SawReferences()) pending_.push_back({component, &entry, source, path, typeName});
    }
}

void ObjectBuilder::ApplyChildren(SceneObject& object, const Json& list, const Source& source,
                                  const std::string& path, int depth) {
    if (!list.is_array()) {
        Report(source, path, "SceneObject.children", "expected an array, got " + JsonText::Quote(list));
        return;
    }
    // Top-level objects have depth 0, so children are made down to depth 99, which is 100 levels.
    // Depth carries on through nested templates, and a list beyond the limit is dropped whole.
    if (depth + 1 >= kMaxDepth) {
        Report(source, path, "SceneObject.children",
               "nested deeper than " + std::to_string(kMaxDepth) + " objects");
        return;
    }
    // Children that exist already (from a template) are matched by name, each once.
    std::vector<SceneObject*> existing;
    for (const auto& c : object.Children()) existing.push_back(c.get());
    ApplyEntries(list, std::move(existing), &object, source, path, depth + 1);
}

std::vector<SceneObject*> ObjectBuilder::BuildTopLevel(const Json& entries, const std::string& file,
                                                       IdScope& scope, std::vector<SceneObject*> bases,
                                                       bool report) {
    // A null parent and an empty path mark the top level. Overridden bases are not in the result,
    // as the caller has them already.
    return ApplyEntries(entries, std::move(bases), nullptr, Source{file, &scope, report}, {}, 0);
}

std::vector<SceneObject*> ObjectBuilder::ApplyEntries(const Json& list, std::vector<SceneObject*> existing,
                                                      SceneObject* parent, const Source& source,
                                                      const std::string& path, int depth) {
    std::vector<SceneObject*> made;
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            Report(source, path.empty() ? std::string("(top level)") : path,
                   parent ? "SceneObject.children" : "",
                   "expected an object {\"name\": ...}, got " + JsonText::Quote(entry));
            continue;
        }
        auto name = entry.find("name");
        // An entry without a string as its name matches nothing and always makes a new object.
        auto match = existing.end();
        if (name != entry.end() && name->is_string())
            match = std::find_if(existing.begin(), existing.end(), [&](SceneObject* c) {
                // Taken slots are null and skipped. With two children named "Lamp", the first two
                // "Lamp" entries change one each and a third makes a new object.
                return c && c->Name() == name->get_ref<const std::string&>();
            });
        if (match != existing.end()) {
            SceneObject* child = *match;
            *match = nullptr;
            // Passing false for fresh makes Apply refuse a template here.
            Apply(*child, entry, source, path, false, depth);
        } else {
            SceneObject* object = scene_.NewObject("Object", parent);
            Apply(*object, entry, source, path, true, depth);
            made.push_back(object);
        }
    }
    return made;
}

void ObjectBuilder::ResolveReferences() {
    std::vector<PendingRefs> pending;
    // Emptying the member first means a later call handles just the references gathered since this
    // one.
    pending.swap(pending_);
    for (const auto& p : pending) {
        Component* component = p.component.Get();
        // The component may have been destroyed since it was queued.
        if (!component) continue;
        JsonFieldReader reader(*p.entry, JsonFieldReader::Pass::References);
        IdScope& scope = *p.source.scope;
        // Ids are looked up in the scope of the file or template instance that wrote the
        // reference, so equal ids in two instances do not mix. An unknown id gives null.
        reader.SetRefResolver([&scope](const std::string& id, std::string&) -> SceneObject* {
            auto it = scope.ids.find(id);
            return it == scope.ids.end() ? nullptr : it->second.Get();
        });
        component->Fields(reader);
        for (const auto& problem : reader.Problems())
            Report(p.source, p.path, p.type + "." + problem.field, problem.message);
    }
}

} // namespace engine
