// The scaling rule: how a window designed at 96 pixels per inch, for a window
// font 13 pixels high, fits a screen whose window font is another height.
#pragma once

namespace scaling_rule {

inline constexpr int kDesignPixelsPerInch = 96;
inline constexpr int kDesignTextHeight = 13;

// value * numerator / denominator (positive), rounded half away from zero, as Windows' MulDiv.
int MulDivRounded(int value, int numerator, int denominator);

// First step: the window font's height on a screen of this many pixels per inch.
int WindowFontHeight(int designed_height, int pixels_per_inch);

// Second step: positions, sizes, the client area and the controls' own font
// heights, scaled by the text height of that font over 13.
class TLayoutScale {
public:
    explicit TLayoutScale(int text_height) : text_height_(text_height) {}

    bool Changes() const { return text_height_ != kDesignTextHeight; }
    int operator()(int designed) const { return MulDivRounded(designed, text_height_, kDesignTextHeight); }

private:
    int text_height_;
};

}  // namespace scaling_rule
