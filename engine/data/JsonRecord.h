#pragma once
// Plain records with a Fields() member as JSON text: the fields in declaration order, floats that read
// back to the same value, the same record always giving the same text.
//
//   std::string text = ToJsonText(stats);
//   LevelStatsToPersist loaded;              // constructor defaults first
//   if (!FromJsonText(text, loaded)) ...     // false: empty text, not JSON, or not an object
//
// Reading sets every field the text holds; missing members keep their defaults and unknown members or
// values of the wrong kind are ignored. A fixed array given shorter or longer is read as far as it goes.

#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/JsonText.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

template <class R>
requires HasFieldsMember<R> std::string ToJsonText(const R& record) {
    R copy = record; // Fields() is not const
    Json out;
    JsonFieldWriter writer(out);
    copy.Fields(writer);
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class R>
requires HasFieldsMember<R>
bool FromJsonText(std::string_view text, R& record) {
    std::string error;
    const std::optional<Json> parsed = JsonText::Parse(text, error);
    if (!parsed || !parsed->is_object()) return false;
    JsonFieldReader reader(*parsed);
    reader.SetShortArrays(JsonFieldReader::ShortArrays::ReadWhatIsGiven);
    record.Fields(reader);
    return true;
}

} // namespace engine
