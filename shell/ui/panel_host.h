#pragma once
// What the live data panel and the depth-trace bar need of the main frame: the live values, a few
// settings and the registration of their windows. The frame implements it; tests and benchmarks
// give a small one of their own.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace devices {
class FixFeed;
class MultiChnDataManager;
} // namespace devices

class CPanelHost {
public:
    virtual ~CPanelHost() = default;
    // The live value under a key; empty when there is none.
    virtual std::string LiveValue(std::string_view key) const = 0;
    // The live data panel shows its table (true) or its graphic boxes.
    virtual bool TableMode() const = 0;
    virtual void SetTableMode(bool table) = 0;
    // "清空断面" asked the depth trace to clear its section; true once per request (it is taken).
    virtual bool TakeClearSection() { return false; }
    virtual std::filesystem::path ProjectFolder() const = 0;
    // A survey is being recorded.
    virtual bool Recording() const = 0;
    // The project's draft and whether it is drawn.
    virtual double Draft() const = 0;
    virtual bool ShowDraft() const = 0;
    // GPS1's elevation mask, degrees.
    virtual double ElevationMask() const = 0;
    // The colour of the depth text of the depth trace (COLORREF).
    virtual unsigned DepthTextColor() const = 0;
    // The multi-channel depth store (null when there is none) and the colour (COLORREF) of a
    // channel, 1-based, in the project's channel layout: 0 for a channel the layout lacks.
    virtual const devices::MultiChnDataManager* ChannelStore() const { return nullptr; }
    virtual unsigned ChannelColor(int channel) const { return 0; }
    // The frame's fixes: every fix, and the depth-trace panel's (none without a frame).
    virtual devices::FixFeed* FixListeners() { return nullptr; }
    virtual devices::FixFeed* DepthTraceFixes() { return nullptr; }
    virtual void SetDataViewWnd(platform::HWND) {}
    virtual void SetDepthTraceWnd(platform::HWND) {}
};
