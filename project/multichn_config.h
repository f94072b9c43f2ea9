#pragma once
// Channel layout of a multi-channel echo sounder, as the project settings record keeps it.
// Only what the project settings file needs is here; the multi-channel work will own this type
// (and move it beside its dialog and depth store) later.
#include <cstdint>
#include <vector>

namespace project {

struct MultiChnChannel {
    int ChnID = 0;
    double levelOffset = 0.0;
    double levelYOffset = 0.0;
    std::uint32_t DectectorCLolor = 0; // COLORREF: red in the low byte
    bool bUsed = false;
};

class MultiChnConfig {
public:
    MultiChnConfig() { Reset(); }

    void Reset();
    // Sets channel n (1-based), appending it when n is one past the last entry.
    void SetChannelEnabled(int n, bool enabled);
    void SetChannelOffset(int n, double levelOffset, double levelYOffset, std::uint32_t colour);

    // The default colour of channel n.
    static std::uint32_t DefaultColor(int n);
    // The colour of channel n (1-based) as the layout holds it; 0 for a channel it does not have.
    std::uint32_t ChannelColor(int n) const;

    // Copies the layout; the target keeps its own main channel.
    MultiChnConfig& operator=(const MultiChnConfig& other);
    MultiChnConfig(const MultiChnConfig& other) = default;

    int ChnNum = 0;
    bool DisPlayDectector = false;
    std::vector<MultiChnChannel> Channels;
    double MainPointOffset = 1.0;
    // Vertical offset common to all transducers, added to the fix height with the GPS1 antenna's
    // own. Not kept in the project settings file: nothing edits it yet, so it stays 0.
    double VerticalOffset = 0.0;
    int MainChannel = -1;

private:
    void SelectMainChannel();
};

} // namespace project
