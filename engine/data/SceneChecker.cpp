#include "engine/data/SceneChecker.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/data/TextCheckRegistry.h"

#include <filesystem>

namespace engine {

namespace {
// The asset database's lines: files that are missing or cannot be read.
constexpr std::string_view kAssetsTag = "Assets: ";

// The layer masks among a component's fields: whole numbers whose name ends in "Layers" or "Mask", one
// bit per layer number (-1 for all of them).
class MaskFinder final : public FieldVisitor {
public:
    struct Mask {
        std::string field;
        int value;
    };
    std::vector<Mask> masks;

    void Field(std::string_view name, int& v) override {
        if (name.ends_with("Layers") || name.ends_with("Mask")) masks.push_back({Path(name), v});
    }
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void RefField(std::string_view, RefSlot&) override {}
    void AssetField(std::string_view, AssetSlot&) override {}
    bool BeginRecord(std::string_view name) override {
        records_.push_back(Path(name));
        return true;
    }
    void EndRecord() override { records_.pop_back(); }
    bool BeginArray(std::string_view, size_t&, bool) override { return false; }
    void EndArray() override {}
    using FieldVisitor::Field;

private:
    std::string Path(std::string_view name) const {
        return records_.empty() ? std::string(name) : records_.back() + "." + std::string(name);
    }
    std::vector<std::string> records_;
};

// A mask that names a layer the project does not have finds nothing there.
[[maybe_unused]] const bool kMasksChecked = TextCheckRegistry::Instance().Add<Component>(
    [](Component& component, const TextCheckRegistry::Report& report) {
        MaskFinder finder;
        component.Fields(finder);
        for (const auto& mask : finder.masks) {
            if (mask.value == -1) continue;
            for (int layer = 0; layer < Layers::kCount; ++layer)
                if ((static_cast<uint32_t>(mask.value) >> layer & 1u) && Layers::LayerToName(layer).empty()) {
                    report(mask.field, std::to_string(mask.value) + " includes layer " +
                                           std::to_string(layer) +
                                           ", which has no name in the project (assets/project.json)");
                    break;
                }
        }
    });
} // namespace

SceneChecker::SceneChecker(AssetDatabase& assets) : assets_(assets) {}

bool SceneChecker::Check(const std::string& nameOrPath, std::vector<std::string>& problems) {
    SceneLoader loader(assets_);
    const std::string file = loader.FileOf(nameOrPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // A file that cannot be read (the scene's, a template's) is a problem of that file, in its place among
    // the others; other log lines go on to the log once the check is done.
    std::vector<std::string> logged;
    const Log::Sink previous = Log::SetSink([&](std::string_view line) {
        if (line.starts_with(kAssetsTag))
            problems.emplace_back(line.substr(kAssetsTag.size()));
        else
            logged.emplace_back(line);
    });
    CheckFile(loader, nameOrPath, file, problems);
    Log::SetSink(previous);
    for (const auto& line : logged) Log::Error({}, line);
    return true;
}

void SceneChecker::CheckFile(SceneLoader& loader, const std::string& nameOrPath, const std::string& file,
                             std::vector<std::string>& problems) {
    const std::shared_ptr<const Json> json = assets_.LoadJsonFile(file);
    if (!json) return;
    // Built but never woken: the world runs no callback while building, and none is ever run after.
    World world;
    world.SetAssets(&assets_);
    world.BeginBuild();
    Scene& scene = world.CreateScene(nameOrPath);
    loader.SetReporter([&problems](const std::string& line) { problems.push_back(line); });
    ObjectBuilder builder = loader.MakeBuilder(scene);
    const bool isTemplate = json->is_object() && !json->contains("objects") && !json->contains("scene");
    if (isTemplate)
        builder.Build(*json, file, builder.NewScope(), nullptr);
    else
        loader.Load(scene, builder);
    builder.ResolveReferences();
    for (size_t i = 0; i < scene.Roots().size(); ++i) CheckTexts(*scene.Roots()[i], file, problems);
    if (!isTemplate)
        TextCheckRegistry::Instance().CheckScene(
            scene, std::filesystem::path(file).stem().string(),
            [&](const std::string& place, const std::string& message) {
                problems.push_back(file + ": " + (place.empty() ? "" : place + ": ") + message);
            });
    CheckNamedTemplates(builder, problems);
    world.EndBuild();
}

void SceneChecker::CheckTexts(SceneObject& root, const std::string& file,
                              std::vector<std::string>& problems) {
    root.ForEachInTree([&](SceneObject& o) {
        const std::string path = o.Path();
        for (const auto& c : o.Components()) {
            const std::string type(c->TypeName());
            TextCheckRegistry::Instance().Check(*c, [&](std::string_view field, const std::string& message) {
                const std::string subject = field.empty() ? type : type + "." + std::string(field);
                problems.push_back(file + ": " + path + ": " + subject + ": " + message);
            });
        }
    });
}

void SceneChecker::CheckNamedTemplates(ObjectBuilder& builder, std::vector<std::string>& problems) {
    // Building a template may name more templates: walk until none is new.
    for (size_t i = 0; i < builder.TemplatesNamed().size(); ++i) {
        const std::string name = builder.TemplatesNamed()[i];
        if (!templatesChecked_.insert(name).second) continue;
        auto tmpl = Template::Load(assets_, name);
        if (!tmpl) continue; // reported where it is named
        SceneObject* root = builder.Build(tmpl, nullptr);
        builder.ResolveReferences();
        CheckTexts(*root, tmpl->File(), problems);
    }
}

} // namespace engine
