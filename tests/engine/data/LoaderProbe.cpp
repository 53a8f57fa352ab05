/*
 * Registers the LoaderProbe component type, whose members are all defined in its header.
 */
#include "tests/engine/data/LoaderProbe.h"

#include "engine/core/TypeRegistry.h"

namespace engine::test {
ZARBO_COMPONENT(LoaderProbe);
} // namespace engine::test
