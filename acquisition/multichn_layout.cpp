/*
 * Limits a layout's channel count to what the dialog can show or list, and spaces the slots evenly
 * about the drawing's middle.
 */
#include "acquisition/multichn_layout.h"

namespace acquisition {

int MultiChnShownCount(int entries)
{
    if (entries < 0)
        return kMultiChnSlots;
    return entries > kMultiChnSlots ? kMultiChnSlots : entries;
}

int MultiChnListedCount(int entries)
{
    return entries < 0 || entries > kMultiChnCounts ? kMultiChnSlots : entries;
}

int MultiChnSlotCentre(int slot, int count, int width)
{
    const int cx = width / 2;
    const int spacing = width / (count + 1);
    // For 2 slots over a width of 200 the spacing is 66 and the centres are 67 and 133.
    return static_cast<int>((slot + 0.5 - count * 0.5) * spacing + cx);
}

} // namespace acquisition
