#pragma once
// The box of one exception-zone item, listed as a record so that watches and the scene data reach it.

#include "engine/core/AxisBox.h"

namespace game {

struct ExceptionZoneBox : engine::AxisBox {
    template <class V> void Fields(V& v) {
        v.Field("center", center);
        v.Field("extents", extents);
    }
};

} // namespace game
