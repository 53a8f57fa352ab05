#pragma once
// A marker that level data may put on a part of cog machinery; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class MoveWithCog final : public engine::Component {};

} // namespace game
