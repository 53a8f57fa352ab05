#pragma once
// Lays its active children out in a row, left to right: paddingLeft from its left edge, spacing between
// them (each child as wide as its rectangle times its scale), each centred vertically. With
// fitContentWidth its own width grows or shrinks to the row plus both paddings. Runs at the end of every
// frame, and whenever asked.

#include "engine/core/Component.h"

namespace engine {

class RowLayout final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    int PaddingLeft() const { return paddingLeft_; }
    void SetPaddingLeft(int padding) { paddingLeft_ = padding; }
    int PaddingRight() const { return paddingRight_; }
    void SetPaddingRight(int padding) { paddingRight_ = padding; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }

    void Layout();

private:
    int paddingLeft_ = 0;
    int paddingRight_ = 0;
    float spacing_ = 0.0f;
    bool fitContentWidth_ = false;
};

} // namespace engine
