/*
 * Keeps one selected index into the options, mirrors it in a caption and draws the open list
 * itself. A release over the control opens the list through Show; Choose closes it and passes the
 * index to SetValue, which updates the caption and notifies. DrawOptions and OptionAt share
 * OptionBox, so rows are hit where they are drawn.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(Dropdown);

void Dropdown::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("options", options_);
    v.Field("value", value_);
    v.Field("onValueChanged", onValueChanged_);
    v.Field("captionText", captionText_);
}

void Dropdown::Operations(OperationVisitor& ops) {
    ops.OpInt("SetValue", [this](int index) { SetValue(index); });
}

void Dropdown::BeforeFirstFrame() {
    // The loaded value may be out of range, and UpdateCaption indexes with it. Assigning directly
    // notifies nobody.
    value_ = Constrained(value_);
    UpdateCaption();
}

int Dropdown::Constrained(int index) const {
    // The empty case goes first because clamp needs its upper bound, here -1, not to be below the
    // lower.
    return options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int index) {
    const int next = Constrained(index);
    // Compared after clamping: with three options and 2 selected, SetValue(9) does nothing.
    if (next == value_) return;
    value_ = next;
    UpdateCaption();
    Notify("onValueChanged", onValueChanged_, listeners_, {std::to_string(value_)}, value_);
}

void Dropdown::UpdateCaption() {
    if (Text* caption = captionText_.Get(); caption && !options_.empty())
        caption->SetText(options_[static_cast<size_t>(value_)]);
}

void Dropdown::Show() {
    if (options_.empty()) return;
    expanded_ = true;
    GetWorld().System<UISystem>().Opened(*this);
}

void Dropdown::Choose(int index) {
    // Closed first, so listeners that SetValue calls already see the list closed.
    Hide();
    SetValue(index);
}

void Dropdown::PointerUp(Vec2, bool over) {
    if (over) Show();
}

void Dropdown::OptionBox(int i, Vec2& min, Vec2& max) const {
    const RectFrame f = UiRect::Require(Owner()).Frame();
    const Vec2 lo = f.ScreenMin();
    const Vec2 hi = f.ScreenMax();
    const float row = hi.y - lo.y;
    const float fi = static_cast<float>(i);
    // Rows are as tall as the control and start next to it. For a control from y 100 to 130 with
    // three options, 100 - 90 fits, so option 0 spans 70 to 100; from 80 to 110 it does not, and
    // option 0 spans 110 to 140.
    const bool below = lo.y - row * static_cast<float>(options_.size()) >= 0.0f;
    min = {lo.x, below ? lo.y - row * (fi + 1.0f) : hi.y + row * fi};
    max = {hi.x, min.y + row};
}

int Dropdown::OptionAt(Vec2 pixel) const {
    if (!expanded_) return -1;
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        Vec2 min;
        Vec2 max;
        OptionBox(i, min, max);
        // Edges count as inside, so a pixel on a shared border goes to the lower index.
        if (pixel.x >= min.x && pixel.x <= max.x && pixel.y >= min.y && pixel.y <= max.y) return i;
    }
    return -1;
}

void Dropdown::DrawOptions(DrawList& out) const {
    // The list borrows the look of the drop-down itself: its image's colour and its caption's text.
    const Image* image = Find<Image>();
    const Color background = image ? image->GetColor() : Color::White();
    const Text* caption = captionText_.Get();
    const Color ink = caption ? caption->GetColor() : Color::Black();
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        Vec2 min;
        Vec2 max;
        OptionBox(i, min, max);
        const float shade = i == value_ ? 0.8f : 1.0f;
        const Color fill{background.r * shade, background.g * shade, background.b * shade, background.a};
        out.AddTriangle(min, {min.x, max.y}, max, fill);
        out.AddTriangle(min, max, {max.x, min.y}, fill);
        const float height = max.y - min.y;
        // fabs keeps the size positive when the caption's frame is flipped.
        const float pixelSize =
            caption ? caption->FontSize() * std::fabs(caption->Rect().Frame().unitScale.y) : height * 0.6f;
        DrawText item;
        item.text = options_[static_cast<size_t>(i)];
        item.pixelSize = pixelSize;
        // The text is inset by a fifth of the row height on each side, 6 pixels for a row of 30,
        // and centred vertically below.
        item.boxSize = {max.x - min.x - height * 0.4f, pixelSize * Text::kLineHeight};
        item.boxMin = {min.x + height * 0.2f, min.y + (height - item.boxSize.y) * 0.5f};
        item.color = ink;
        out.AddText(std::move(item));
    }
}

} // namespace engine
