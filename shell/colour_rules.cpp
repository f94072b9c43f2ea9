/*
 * Converts colours and line styles between stored values and what the controls show. The two style
 * functions are inverses for the five known codes, so a change to one needs the matching change in
 * the other. PaletteCellAt turns a point into a cell, whose colour PaletteCellColor can then give.
 */
#include "shell/colour_rules.h"

#include <cstdio>

namespace shell {

std::string ColorHexText(ColorRef c)
{
    // Room for the # sign, six digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

int LineStyleToComboIndex(int code)
{
    switch (LineStyle(code)) {
    case LineStyle::Dash: return 2;
    case LineStyle::Dot: return 1;
    case LineStyle::DashDot: return 3;
    case LineStyle::DashDotDot: return 4;
    default: return 0;
    }
}

int ComboIndexToLineStyle(int index)
{
    switch (index) {
    case 1: return int(LineStyle::Dot);
    case 2: return int(LineStyle::Dash);
    case 3: return int(LineStyle::DashDot);
    case 4: return int(LineStyle::DashDotDot);
    default: return int(LineStyle::Solid);
    }
}

bool PaletteCellColor(int column, int row, ColorRef& colour)
{
    if (column < 0 || column >= PaletteGeometry::kColumns || row < 0 || row >= PaletteGeometry::kRows)
        return false;
    if (column == 0) {
        static constexpr int kGreys[PaletteGeometry::kRows] = {255, 232, 209, 186, 163, 140,
                                                                117, 94,  71,  48,  23,  0};
        colour = Rgb(kGreys[row], kGreys[row], kGreys[row]);
        return true;
    }
    // Six blocks of 6 × 6 (red by block, green by row within the block, blue by column), laid out
    // as three blocks across and two down.
    const int gx = column - 1;
    // Column 8, row 7: gx is 7, block is 3 + 1 = 4, green and blue are 1, giving (204, 51, 51).
    const int block = (row / 6) * 3 + gx / 6;
    const int green = row % 6;
    const int blue = gx % 6;
    colour = Rgb(block * 51, green * 51, blue * 51);
    return true;
}

bool PaletteCellAt(int x, int y, int& column, int& row)
{
    // Division cuts toward zero, so x = -5 would otherwise land in column 0.
    if (x < 0 || y < 0)
        return false;
    column = x / PaletteGeometry::kCell;
    row = y / PaletteGeometry::kCell;
    // x = 195 gives column 19 and false, but both outputs have been written by then.
    return column < PaletteGeometry::kColumns && row < PaletteGeometry::kRows;
}

} // namespace shell
