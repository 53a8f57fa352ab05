#pragma once
// The ice breeder: a breeder that splits one generation further, chases faster from farther away with
// more jitter, and hurts the robot more and freezes it when they touch.

#include "game/spawning/Breeder.h"

namespace game {

class BreederIce final : public Breeder {
public:
    BreederIce() : Breeder(EnemyTypes::iceBreeder, iceBreederKind) {}

    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> iceBreederTemplate;

private:
    static constexpr Kind iceBreederKind{{5, 6, 7, 7}, 25.0f, 2.0f, 3.0f, 7, true};

    engine::AssetRef<engine::Template>& OffspringTemplate() override { return iceBreederTemplate; }
};

} // namespace game
