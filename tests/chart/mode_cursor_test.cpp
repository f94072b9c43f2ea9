// The cursor of every operate mode, and of values no mode has.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "chart/mode_cursor.h"

using chart::CursorOfMode;
using chart::ModeCursor;

// Compares the cursor of each mode from 0 to 37 with a handwritten table, then tries values beyond
// both ends, including the extremes of int, which must all fall back to the arrow. In the layout
// modes 30 to 37 the even digitise modes show the cross and the odd pick modes the select cursor.
TEST(ModeCursor, EveryModeAndTheValuesAroundThem)
{
    // Turns cursors into words, so a failure prints "pan" or "cross" instead of a bare enum value.
    // A new cursor needs an entry here, since at() throws for a missing key.
    const std::map<ModeCursor, std::string> names{{ModeCursor::kArrow, "arrow"},
                                                  {ModeCursor::kPan, "pan"},
                                                  {ModeCursor::kCross, "cross"},
                                                  {ModeCursor::kSelect, "select"}};
    // Written out mode by mode so that a shifted range shows which mode moved.
    const std::map<int, ModeCursor> expected{
        {0, ModeCursor::kArrow},   {1, ModeCursor::kCross},   {2, ModeCursor::kPan},     {3, ModeCursor::kCross},
        {4, ModeCursor::kCross},   {5, ModeCursor::kCross},   {6, ModeCursor::kCross},   {7, ModeCursor::kCross},
        {8, ModeCursor::kSelect},  {9, ModeCursor::kSelect},  {10, ModeCursor::kSelect}, {11, ModeCursor::kCross},
        {12, ModeCursor::kCross},  {13, ModeCursor::kArrow},  {14, ModeCursor::kSelect}, {15, ModeCursor::kSelect},
        {16, ModeCursor::kCross},  {17, ModeCursor::kCross},  {18, ModeCursor::kCross},  {19, ModeCursor::kSelect},
        {20, ModeCursor::kSelect}, {21, ModeCursor::kSelect}, {22, ModeCursor::kSelect}, {23, ModeCursor::kArrow},
        {24, ModeCursor::kArrow},  {25, ModeCursor::kArrow},  {26, ModeCursor::kArrow},  {27, ModeCursor::kArrow},
        {28, ModeCursor::kArrow},  {29, ModeCursor::kArrow},  {30, ModeCursor::kCross},  {31, ModeCursor::kSelect},
        {32, ModeCursor::kCross},  {33, ModeCursor::kSelect}, {34, ModeCursor::kCross},  {35, ModeCursor::kSelect},
        {36, ModeCursor::kCross},  {37, ModeCursor::kSelect},
        // Outside the modes: the arrow.
        {-1, ModeCursor::kArrow},  {38, ModeCursor::kArrow},  {INT_MIN, ModeCursor::kArrow},
        {INT_MAX, ModeCursor::kArrow}};
    // The mode is added to the message because many modes share a cursor, and the two names alone
    // would not tell which one failed.
    for (const auto& [mode, cursor] : expected)
        EXPECT_EQ(names.at(CursorOfMode(mode)), names.at(cursor)) << "mode " << mode;
}
