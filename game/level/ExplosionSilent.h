#pragma once
// An impact effect without sound: gone after 0.2 s.

#include "engine/core/Component.h"

namespace game {

class ExplosionSilent final : public engine::Component {
public:
    static constexpr float lifetime = 0.2f;

    void BeforeFirstFrame() override;
};

} // namespace game
