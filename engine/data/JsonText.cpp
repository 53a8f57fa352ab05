#include "engine/data/JsonText.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// "[json.exception.parse_error.101] parse error at ..." without the bracketed id.
std::string PlainWhat(const std::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); what.starts_with("[") && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

std::string Place(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "parse error at line " + std::to_string(line) + ", column " +
           std::to_string(offset - lineStart + 1);
}

// Where the first bracket beyond the depth limit stands. Only called on text that the parser accepted up
// to that bracket, so strings are told apart from structure correctly.
std::size_t TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Builds the value as the library's own reader would (a repeated key keeps its first place and its last
// value), and stops at the depth limit.
class Builder {
public:
    Json root;
    bool tooDeep = false;
    std::string error;
    std::size_t errorAt = 0;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        // The library's own parse errors name their place; the others (a number beyond double range)
        // get the place of the token.
        error = PlainWhat(e);
        errorAt = position >= token.size() ? position - token.size() : 0;
        return false;
    }

private:
    Json* Put(Json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Json& slot = top[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Open(Json container) {
        if (open_.size() >= JsonText::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        open_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<Json*> open_;
    Json::string_t key_;
};

void Write(const Json& value, std::string& out, std::size_t most) {
    // Strings are cut before they are escaped: the text beyond the limit is never shown.
    auto scalar = [&](const Json& v) {
        if (v.is_string() && v.get_ref<const std::string&>().size() > most)
            out += Json(v.get_ref<const std::string&>().substr(0, most))
                       .dump(-1, ' ', false, Json::error_handler_t::replace);
        else
            out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (out.size() > most) return;
            if (!first) out += ',';
            first = false;
            scalar(Json(key));
            out += ':';
            Write(member, out, most);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (out.size() > most) return;
            if (!first) out += ',';
            first = false;
            Write(element, out, most);
        }
        out += ']';
    } else {
        scalar(value);
    }
}

} // namespace

std::optional<Json> JsonText::Parse(std::string_view text, std::string& error) {
    Builder builder;
    // The reader reports every error through parse_error instead of throwing.
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.root);
    if (builder.tooDeep)
        error = Place(text, TooDeepAt(text)) + ": nested too deeply (more than " + std::to_string(kMaxDepth) +
                " levels)";
    else if (builder.error.starts_with("parse error"))
        error = builder.error;
    else
        error = Place(text, builder.errorAt) + ": " + builder.error;
    return std::nullopt;
}

std::string JsonText::Quote(const Json& value, std::size_t most) {
    std::string text;
    Write(value, text, most);
    if (text.size() > most) text = text.substr(0, most > 3 ? most - 3 : 0) + "...";
    return text;
}

} // namespace engine
