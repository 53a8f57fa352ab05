#pragma once
// A test-only component that scene fixtures reference by type.

#include "engine/core/Component.h"

namespace engine::test {

class LoaderPartner final : public Component {
public:
    int value = 0;
    void Fields(FieldVisitor& v) override { v.Field("value", value); }
};

} // namespace engine::test
