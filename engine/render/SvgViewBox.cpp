/*
 * Scans the start tag of an SVG's root element by hand and turns its viewBox, width and height
 * into a world-space rectangle. Read loads a file and passes its text to Parse, which gathers the
 * attributes through RootAttributes, once SkipProlog has stepped over what precedes the root, and
 * converts them with Numbers and Length. In SkipProlog and RootAttributes the optional holds an
 * error text, so empty means success; in the other functions empty means failure. Scanning stops
 * at the end of the start tag.
 */
#include "engine/render/SvgViewBox.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Moves `at` past what may come before the root element: a byte-order mark, white space, the XML
// declaration, processing instructions, comments and a document type.
std::optional<std::string> SkipProlog(std::string_view text, size_t& at) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    for (;;) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        // At the end of the text rest is empty, no prefix matches and the function reports
        // success, so the caller has to test for the end itself.
        const std::string_view rest = text.substr(at);
        std::string_view close;
        if (rest.starts_with("<?"))
            close = "?>";
        else if (rest.starts_with("<!--"))
            close = "-->";
        else if (rest.starts_with("<!"))
            close = ">";
        else
            return std::nullopt;
        const size_t end = text.find(close, at);
        if (end == std::string_view::npos) return "unterminated " + std::string(rest.substr(0, 4)) + "...";
        at = end + close.size();
    }
}

// The root element's attributes; an error when it is not <svg ...> or its start tag is malformed.
std::optional<std::string> RootAttributes(std::string_view text, std::map<std::string, std::string>& out) {
    size_t at = 0;
    if (auto error = SkipProlog(text, at)) return error;
    if (at >= text.size()) return std::string("empty file, not an SVG drawing");
    const std::string_view rest = text.substr(at);
    // The character after "<svg" must end the name, so <svgfoo> is refused. The size test comes
    // first so that rest[4] exists.
    if (!rest.starts_with("<svg") || rest.size() < 5 ||
        !(IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/'))
        return std::string("not an SVG drawing (the first element is not <svg>)");
    at += 4;
    for (;;) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size()) return std::string("the <svg> start tag is not closed");
        // A '/' ends the tag as well, so <svg/> succeeds with no attributes and Parse then reports
        // the absent viewBox.
        if (text[at] == '>' || text[at] == '/') return std::nullopt;
        const size_t nameStart = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>') ++at;
        const std::string name(text.substr(nameStart, at - nameStart));
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || text[at] != '=') return "attribute " + name + " of <svg> has no value";
        ++at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return "attribute " + name + " of <svg> is not quoted";
        // Only the same kind of quote closes the value, so the other kind may stand inside it.
        const char quote = text[at++];
        const size_t end = text.find(quote, at);
        if (end == std::string_view::npos) return "attribute " + name + " of <svg> is not closed";
        // A repeated attribute keeps its last value.
        out[name] = std::string(text.substr(at, end - at));
        at = end + 1;
    }
}

// Numbers separated by white space and/or commas, as in a view box.
std::optional<std::vector<float>> Numbers(std::string_view text) {
    std::vector<float> out;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
        // Text without numbers gives an empty list, not a failure, so callers check the count they
        // need.
        if (at >= text.size()) return out;
        float value = 0.0f;
        const char* first = text.data() + at;
        // from_chars takes no leading '+', which SVG allows.
        if (*first == '+') ++first;
        const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
        // from_chars also accepts "inf" and "nan", which must not reach the rectangle.
        if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
        out.push_back(value);
        at = static_cast<size_t>(end - text.data());
        // A number must be followed by a separator or the end, so "10em" fails here instead of
        // being read as 10.
        if (at < text.size() && !IsSpace(text[at]) && text[at] != ',') return std::nullopt;
    }
}

// A length in world units: a plain number or one in "px".
std::optional<float> Length(std::string text) {
    // Numbers would refuse the unit, so it is cut off first: "2.4px" becomes 2.4, while "50%" is
    // still refused.
    if (text.ends_with("px")) text.resize(text.size() - 2);
    const auto numbers = Numbers(text);
    if (!numbers || numbers->size() != 1 || (*numbers)[0] <= 0.0f) return std::nullopt;
    return (*numbers)[0];
}

} // namespace

// `error` is written only on failure, so test the returned optional rather than the text.
std::optional<SvgViewBox> SvgViewBox::Parse(std::string_view text, std::string& error) {
    std::map<std::string, std::string> attributes;
    if (auto problem = RootAttributes(text, attributes)) {
        error = *problem;
        return std::nullopt;
    }
    const auto viewBox = attributes.find("viewBox");
    if (viewBox == attributes.end()) {
        error = "the <svg> element has no viewBox";
        return std::nullopt;
    }
    const auto box = Numbers(viewBox->second);
    if (!box || box->size() != 4) {
        error = "viewBox \"" + viewBox->second + "\" must be four numbers: min-x min-y width height";
        return std::nullopt;
    }
    const float x = (*box)[0], y = (*box)[1], w = (*box)[2], h = (*box)[3];
    if (w <= 0.0f || h <= 0.0f) {
        error = "viewBox \"" + viewBox->second + "\" must have a positive width and height";
        return std::nullopt;
    }
    // World units per view-box unit, across and down.
    float sx = 1.0f;
    float sy = 1.0f;
    const auto width = attributes.find("width");
    const auto height = attributes.find("height");
    if ((width == attributes.end()) != (height == attributes.end())) {
        error = "the <svg> element needs both width and height, or neither";
        return std::nullopt;
    }
    if (width != attributes.end()) {
        const auto worldW = Length(width->second);
        const auto worldH = Length(height->second);
        if (!worldW || !worldH) {
            error = "width \"" + width->second + "\" and height \"" + height->second +
                    "\" must be positive numbers of world units";
            return std::nullopt;
        }
        // A box 240 wide shown at width 2.4 gives 0.01. The two axes scale apart, so a width and
        // height of another shape stretch the drawing.
        sx = *worldW / w;
        sy = *worldH / h;
    }
    // Turning y over swaps the edges: the page's bottom, y + h, becomes the minimum. With viewBox
    // "0 0 100 50" and no sizes the result runs from (0, -50) to (100, 0).
    return SvgViewBox{{x * sx, -(y + h) * sy}, {(x + w) * sx, -y * sy}};
}

std::optional<SvgViewBox> SvgViewBox::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": file not found";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto box = Parse(text.str(), error);
    if (!box) error = path + ": " + error;
    return box;
}

} // namespace engine
