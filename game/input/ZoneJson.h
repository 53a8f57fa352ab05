#pragma once
// The shapes that vectors and boxes take in the zone texts of the scene data: objects with the number
// members "x", "y" (and "z"), and boxes with "m_Center" and "m_Extents". The zone records read and write
// their vectors and boxes through these, so the texts keep that form while the game uses Vec2, Vec3 and
// AxisBox.

#include "engine/core/AxisBox.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <vector>

namespace game {

struct ZoneJson {
    struct XY {
        float x = 0.0f;
        float y = 0.0f;
        template <class V> void Fields(V& v) {
            v.Field("x", x);
            v.Field("y", y);
        }
    };
    struct XYZ {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        template <class V> void Fields(V& v) {
            v.Field("x", x);
            v.Field("y", y);
            v.Field("z", z);
        }
    };
    struct Box {
        XYZ m_Center;
        XYZ m_Extents;
        template <class V> void Fields(V& v) {
            v.Field("m_Center", m_Center);
            v.Field("m_Extents", m_Extents);
        }
    };

    // Visits `value` as its text form: the visitor reads into the form and the result is copied back.
    template <class V> static void Field(V& v, const char* name, engine::Vec2& value) {
        XY form{value.x, value.y};
        v.Field(name, form);
        value = {form.x, form.y};
    }
    template <class V> static void Field(V& v, const char* name, engine::AxisBox& value) {
        Box form = ToForm(value);
        v.Field(name, form);
        value = FromForm(form);
    }
    template <class V> static void Field(V& v, const char* name, std::vector<engine::AxisBox>& values) {
        std::vector<Box> forms;
        forms.reserve(values.size());
        for (const engine::AxisBox& box : values) forms.push_back(ToForm(box));
        v.Field(name, forms);
        values.clear();
        for (const Box& form : forms) values.push_back(FromForm(form));
    }

private:
    static Box ToForm(const engine::AxisBox& box) {
        return {{box.center.x, box.center.y, box.center.z}, {box.extents.x, box.extents.y, box.extents.z}};
    }
    static engine::AxisBox FromForm(const Box& form) {
        return {{form.m_Center.x, form.m_Center.y, form.m_Center.z},
                {form.m_Extents.x, form.m_Extents.y, form.m_Extents.z}};
    }
};

} // namespace game
