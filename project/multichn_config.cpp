/*
 * Keeps the channel list and derives the main channel from it. Both setters edit channel n or
 * append it, then run the same selection, so a change of use or offset can move the main channel
 * at once. Assignment copies the layout without choosing again.
 */
#include "project/multichn_config.h"

#include <cmath>

namespace project {

void MultiChnConfig::Reset()
{
    MainPointOffset = 1.0;
    VerticalOffset = 0.0;
    Channels.clear();
    ChnNum = 0;
    DisPlayDectector = false;
    MainChannel = -1;
}

std::uint32_t MultiChnConfig::DefaultColor(int n)
{
    // Channel 1 takes entry 0, red, since 255 fills the low byte; a number outside 1 to 8, such as
    // 9, gets the green that channel 4 also has.
    static constexpr std::uint32_t kColors[] = {255, 16711935, 65535, 65280, 5950882, 16711680, 9120909, 0};
    return n >= 1 && n <= 8 ? kColors[n - 1] : 65280;
}

MultiChnConfig& MultiChnConfig::operator=(const MultiChnConfig& other)
{
    ChnNum = other.ChnNum;
    DisPlayDectector = other.DisPlayDectector;
    MainPointOffset = other.MainPointOffset;
    VerticalOffset = other.VerticalOffset;
    Channels = other.Channels;
    return *this;
}

std::uint32_t MultiChnConfig::ChannelColor(int n) const
{
    // ChnNum and Channels are public and can be set apart, so the index is checked against both.
    if (n < 1 || n > ChnNum || n > int(Channels.size()))
        return 0;
    return Channels[std::size_t(n - 1)].DectectorCLolor;
}

void MultiChnConfig::SetChannelEnabled(int n, bool enabled)
{
    if (n < 1)
        return;
    if (n > static_cast<int>(Channels.size())) {
        // The default offset is n - 4: channel 1 lies at -3, channel 4 on the centre line, channel
        // 7 at 3.
        Channels.push_back({n, n - 4.0, 0.0, DefaultColor(n), enabled});
        ++ChnNum;
    } else {
        Channels[n - 1].bUsed = enabled;
    }
    SelectMainChannel();
}

void MultiChnConfig::SetChannelOffset(int n, double levelOffset, double levelYOffset, std::uint32_t colour)
{
    if (n < 1)
        return;
    if (n > static_cast<int>(Channels.size())) {
        Channels.push_back({n, levelOffset, levelYOffset, colour, false});
        ++ChnNum;
    } else {
        MultiChnChannel& c = Channels[n - 1];
        c.levelOffset = levelOffset;
        c.levelYOffset = levelYOffset;
        c.DectectorCLolor = colour;
    }
    SelectMainChannel();
}

void MultiChnConfig::SelectMainChannel()
{
    // The enabled channel nearest the centre line; on a tie the current main channel stays, else
    // the first in list order. With nothing enabled the choice stays as it was.
    const MultiChnChannel* current = nullptr;
    for (const MultiChnChannel& c : Channels)
        if (c.ChnID == MainChannel)
            current = &c;
    const MultiChnChannel* best = nullptr;
    for (const MultiChnChannel& c : Channels) {
        if (!c.bUsed)
            continue;
        // Strictly nearer, so with channels 3 and 5 enabled at -1 and 1 the earlier entry wins
        // unless 5 is already main.
        if (!best || std::fabs(c.levelOffset) < std::fabs(best->levelOffset))
            best = &c;
    }
    if (!best)
        return;
    if (current && current->bUsed && std::fabs(current->levelOffset) == std::fabs(best->levelOffset))
        return;
    MainChannel = best->ChnID;
}

} // namespace project
