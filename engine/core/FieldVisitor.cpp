#include "engine/core/FieldVisitor.h"

#include <deque>

namespace engine {

std::string_view FieldVisitor::IndexName(size_t i) {
    // Stable storage for index names, grown on demand.
    static std::deque<std::string> names;
    while (names.size() <= i) names.push_back(std::to_string(names.size()));
    return names[i];
}

} // namespace engine
