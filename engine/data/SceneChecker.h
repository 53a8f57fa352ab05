#pragma once
// Checks scene and template files without running them (zarbo-lint): each file is built in a world of
// the checker's own that never runs a frame, so constructors run and nothing else. It reports what a
// load would log (unknown types, fields and references, values of the wrong kind, a file that is not
// JSON), then what the registered text checks find (TextCheckRegistry.h), then the same for every
// template that a template field names, each once. One line per problem:
//   file: object/path: Component.field: message
// A file holding "objects" is a scene; any other object is a template.

#include <set>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class ObjectBuilder;
class SceneLoader;
class SceneObject;

class SceneChecker {
public:
    explicit SceneChecker(AssetDatabase& assets);

    // Adds the problems of a scene (by name or path) or template file to `problems`; false when there
    // is no such file.
    bool Check(const std::string& nameOrPath, std::vector<std::string>& problems);

private:
    void CheckFile(SceneLoader& loader, const std::string& nameOrPath, const std::string& file,
                   std::vector<std::string>& problems);
    void CheckTexts(SceneObject& root, const std::string& file, std::vector<std::string>& problems);
    void CheckNamedTemplates(ObjectBuilder& builder, std::vector<std::string>& problems);

    AssetDatabase& assets_;
    std::set<std::string> templatesChecked_;
};

} // namespace engine
