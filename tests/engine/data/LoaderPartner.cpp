/*
 * Registers LoaderPartner in one source file, as other headers include its own.
 */
#include "tests/engine/data/LoaderPartner.h"

#include "engine/core/TypeRegistry.h"

namespace engine::test {
ZARBO_COMPONENT(LoaderPartner);
} // namespace engine::test
