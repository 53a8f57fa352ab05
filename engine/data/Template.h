#pragma once
// A template: one object tree (an OBJECT of the scene format) from assets/templates/NAME.json, parsed
// once and shared. Components hold them as `AssetRef<Template> boltTemplate` fields, written
// {"template": "LaserBolt"} in scene data; CreateInstance.h builds instances.

#include "engine/data/AssetDatabase.h"

#include <memory>
#include <string>

namespace engine {

class Template {
public:
    static constexpr const char* kAssetKind = "template";

    Template(std::string name, std::string file, std::shared_ptr<const Json> root);

    // The named template, or nullptr when there is no such file or it is not one JSON object (logged).
    static std::shared_ptr<const Template> Load(AssetDatabase& assets, const std::string& name);

    const std::string& Name() const { return name_; }
    // The file it came from, for messages.
    const std::string& File() const { return file_; }
    const Json& Root() const { return *root_; }
    // The name instances get: the root's "name", else the template's own name.
    std::string InstanceName() const;

    // True the first time only: problems in a template are reported once, not for every instance.
    bool FirstUse() const;

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const Json> root_;
    mutable bool used_ = false;
};

} // namespace engine
