#pragma once
// What the level statistics record and the progress record share in the settings store: their JSON text,
// read back into a fresh record, and a hash of that text that shows whether the record was edited.

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/Sha1.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class StoredRecord {
public:
    // Stands in the sha1Hash member while hashing. Never change it: every stored record was hashed with it.
    static constexpr std::string_view hashPlaceholder = "sha1-of-this-record";

    // SHA-1 of the record's text written with the placeholder as its hash: upper-case hex pairs joined by
    // "-". Written afresh from the values, so how a stored text was laid out does not count.
    template <class R> static std::string Hash(R record) {
        record.sha1Hash = hashPlaceholder;
        return engine::Sha1::HashText(engine::ToJsonText(record));
    }

    // A fresh record with every field the text holds; nothing for an empty text, and nothing with a logged
    // line naming `what` for a text that is not a JSON object.
    template <class R> static std::optional<R> Read(const std::string& text, std::string_view what) {
        if (text.empty()) return std::nullopt;
        R record;
        if (engine::FromJsonText(text, record)) return record;
        std::string message = "Stored " + std::string(what) + " is not a JSON object: ";
        AppendExcerpt(message, text);
        engine::Log::Write("QK", message);
        return std::nullopt;
    }

private:
    // Appended in place: building the excerpt as a string of its own trips a false array-bounds
    // warning of GCC 12 in the string's move.
    static void AppendExcerpt(std::string& to, const std::string& text) {
        constexpr std::size_t most = 60;
        to.append(text, 0, most);
        if (text.size() > most) to.append("...");
    }
};

} // namespace game
