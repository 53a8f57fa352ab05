#pragma once
// Checks of the texts that components carry (move programs, platform programs, zone JSON), run by
// zarbo-lint on every component of a checked scene once it is built. A component type registers its
// checks from its own .cpp file:
//
//   static const bool kChecked = engine::TextCheckRegistry::Instance().Add<EnemyScorpion>(
//       [](EnemyScorpion& s, const engine::TextCheckRegistry::Report& report) {
//           if (bad) report("moveProgram", "unknown verb \"jmp\" in \"jmp 3\"");
//       });
//
// A check added for a type also runs for the types derived from it. Each report is one problem,
// printed as `file: object/path: Component.field: message`; the message quotes the offending text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class TextCheckRegistry {
public:
    using Report = std::function<void(std::string_view field, const std::string& message)>;

    static TextCheckRegistry& Instance();

    template <class T> bool Add(std::function<void(T&, const Report&)> check) {
        checks_.push_back([check = std::move(check)](Component& c, const Report& report) {
            if (auto* t = dynamic_cast<T*>(&c)) check(*t, report);
        });
        return true;
    }

    // Runs every check that applies to the component.
    void Check(Component& component, const Report& report) const;

private:
    std::vector<std::function<void(Component&, const Report&)>> checks_;
};

} // namespace engine
