/*
 * Breaks a string into lines and places them in the element's rectangle, in local units with y
 * upwards. WrappedLines splits at newlines and passes each paragraph to WrapParagraph; Layout
 * gives every resulting line a box, starting from BlockTop. Draw converts those boxes to pixels.
 * Nothing is cached, so each call follows the current text, size and rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(Text);

namespace {
bool StartsCharacter(char c) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; any other byte starts a
    // character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t Characters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), StartsCharacter));
}

// Byte length of the first `count` characters of s.
size_t BytesOf(const std::string& s, size_t count) {
    size_t bytes = 0;
    for (size_t seen = 0; bytes < s.size(); ++bytes) {
        // Stops at the start of the character after the last one wanted, so a cut never splits a
        // character: for a two-byte letter followed by "a", a count of 1 gives 2 bytes. A shorter
        // string gives its full length.
        if (StartsCharacter(s[bytes]) && seen++ == count) break;
    }
    return bytes;
}

// Greedy wrap of one paragraph; a word longer than a line is cut.
void WrapParagraph(const std::string& paragraph, size_t maxChars, std::vector<std::string>& lines) {
    std::string line;
    size_t start = 0;
    // The <= lets an empty paragraph pass once with an empty word, so a blank line in the text
    // stays a line.
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        const size_t joined = Characters(line) + (line.empty() ? 0 : 1) + Characters(word);
        if (!line.empty() && joined > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        // The line is empty here, since a word this long has just flushed it. With maxChars 3,
        // "abcdefg" gives "abc" and "def", and "g" begins the next line. maxChars must be at least
        // 1, or nothing would be cut and the loop would not end.
        while (Characters(word) > maxChars) {
            const size_t cut = BytesOf(word, maxChars);
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line += line.empty() ? word : " " + word;
    }
    lines.push_back(line);
}
} // namespace

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    Graphic::Fields(v);
    v.Field("alignment", alignment_);
}

std::vector<std::string> Text::WrappedLines(float width) const {
    std::vector<std::string> lines;
    if (text_.empty()) return lines;
    const float advance = kAdvance * fontSize_;
    // The small addition keeps a width that is an exact multiple of the advance from losing a
    // character to float error: 84 units at size 14 hold 84 / 8.4 = 10.
    const size_t maxChars =
        advance > 0.0f ? std::max<size_t>(1, static_cast<size_t>(std::floor(width / advance + 1e-4f)))
                       : text_.size();
    size_t start = 0;
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        WrapParagraph(text_.substr(start, end - start), maxChars, lines);
        start = end + 1;
    }
    return lines;
}

std::vector<Text::Line> Text::Layout() const {
    const RectFrame f = Rect().Frame();
    const std::vector<std::string> wrapped = WrappedLines(f.Size().x);
    const float lineHeight = kLineHeight * fontSize_;
    // The alignment values run row by row, three to a row, so the remainder is the column and the
    // quotient in BlockTop the row: MiddleRight, 5, is row 1, column 2. Reordering the enum would
    // break both.
    const int column = static_cast<int>(alignment_) % 3;
    const float top = BlockTop(f, wrapped.size());

    std::vector<Line> lines;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        Line line;
        line.width = kAdvance * fontSize_ * static_cast<float>(Characters(wrapped[i]));
        const float spare = f.Size().x - line.width;
        line.min = {f.rectMin.x + spare * 0.5f * static_cast<float>(column),
                    top - lineHeight * static_cast<float>(i + 1)};
        line.text = wrapped[i];
        lines.push_back(std::move(line));
    }
    return lines;
}

float Text::BlockTop(const RectFrame& frame, size_t lines) const {
    const float block = kLineHeight * fontSize_ * static_cast<float>(lines);
    switch (static_cast<int>(alignment_) / 3) {
    case 0:
        return frame.rectMax.y;
    case 1:
        // In a rectangle from -50 to 50, two lines at size 10 make a block of 24, whose top is at
        // 50 for upper, 12 for middle and -26 for lower alignment.
        return (frame.rectMin.y + frame.rectMax.y + block) * 0.5f;
    default:
        return frame.rectMin.y + block;
    }
}

float Text::LastLineBottom() const {
    const std::vector<Line> lines = Layout();
    return lines.empty() ? BlockTop(Rect().Frame(), 0) : lines.back().min.y;
}

void Text::Draw(DrawList& out) const {
    const RectFrame f = Rect().Frame();
    const float alignX = 0.5f * static_cast<float>(static_cast<int>(alignment_) % 3);
    for (const Line& line : Layout()) {
        const Vec2 a = f.ToScreen(line.min);
        const Vec2 b = f.ToScreen(line.min + Vec2{line.width, kLineHeight * fontSize_});
        DrawText item;
        item.text = line.text;
        // A negative scale swaps the corners, so the box is rebuilt from the lower ones with a
        // positive size.
        item.boxMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        item.boxSize = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        item.pixelSize = std::fabs(fontSize_ * f.unitScale.y);
        item.alignX = alignX;
        item.color = GetColor();
        out.AddText(std::move(item));
    }
}

} // namespace engine
