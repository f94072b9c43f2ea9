#pragma once
// Rules shared by the colour and line-style controls, kept apart from the widgets so that they can
// be tested without a window. Colours are COLORREF values (0x00BBGGRR), as stored in the settings
// and drawing-attribute files.
#include <array>
#include <cstdint>
#include <string>

namespace shell {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b)
{
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return int(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return int((c >> 16) & 0xFF); }

// Each of red, green and blue replaced by 255 minus it: the text colour of a selected coloured item.
constexpr ColorRef InvertColor(ColorRef c)
{
    return Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c));
}

// "#" and red, green, blue as two upper-case hexadecimal digits each (the picker's buddy text).
std::string ColorHexText(ColorRef c);

// Line-style codes of the drawing attributes and their place in the style combo, which lists them
// as solid, dot, dash, dash-dot, dash-dot-dot. Unknown codes are solid.
enum class LineStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
int LineStyleToComboIndex(int code);
// No selection (negative) or an unknown index gives solid.
int ComboIndexToLineStyle(int index);

// The colour palette: a column of 12 greys, then 18 × 12 cells of the 216 colours whose components
// each take one of 0, 51 … 255. Cells are 10 × 10 pixels; the grid is 190 × 120.
struct PaletteGeometry {
    static constexpr int kCell = 10;
    static constexpr int kColumns = 19; // grey column + 18
    static constexpr int kRows = 12;
    static constexpr int kWidth = 191;
    static constexpr int kHeight = 150;
};
// The colour of the cell at (column, row); false outside the grid.
bool PaletteCellColor(int column, int row, ColorRef& colour);
// The cell under a point of the palette window; false outside the grid.
bool PaletteCellAt(int x, int y, int& column, int& row);

} // namespace shell
