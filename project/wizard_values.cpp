/*
 * Turns wizard texts and choices into codes, scales, list positions and fixed settings. The
 * functions do not depend on each other and keep no state; a text that matches nothing gives 0,
 * the first item or no value, not an error.
 */
#include "project/wizard_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "devices/device_tables.h"
#include "project/number_text.h"

namespace project {
namespace {

// The data-format codes in the order their names are looked for in a format text: a longer name
// that contains a shorter one comes first.
constexpr std::array<int, 10> kFormatSearchOrder = {kFormatGga, kFormatGgk,      kFormatGll,      kFormatRmc,
                                                    kFormatNp,  kFormatBestposb, kFormatBestpos,  kFormatCmcBinary,
                                                    kFormatCsi, kFormatCompassBinary};

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    // tolower needs a value in the unsigned char range, and bytes of UTF-8 text can be negative as
    // plain char.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

int GpsFormatCodeFromText(std::string_view text)
{
    for (int code : kFormatSearchOrder)
        if (text.find(GpsDataFormatName(code)) != std::string_view::npos)
            return code;
    return 0;
}

std::optional<int> PortNumberFromText(std::string_view text)
{
    std::size_t com = text.find("COM");
    if (com == std::string_view::npos)
        return std::nullopt;
    // The search is case-sensitive. COM12 passes 12 on; with COM at the very end, substr starts at
    // the text's length and gives an empty view rather than throwing.
    return ParseInt(text.substr(com + 3));
}

std::vector<std::string> ProjectionTypeNames()
{
    return {"高斯投影", "UTM投影", "通用横轴墨卡托投影", "倾斜赤平投影", "双赤平投影", "墨卡托投影(正轴)"};
}

double DefaultProjectionScale(int t, double current)
{
    // Type 1 is UTM, whose scale on the central meridian is 0.9996.
    switch (t) {
    case 0: return 1.0;
    case 1: return 0.9996;
    case 3:
    case 4: return 0.99975;
    case 6:
    case 7: return 0.99984;
    default: return current;
    }
}

int FindEllipsoidItem(const std::vector<std::string>& items, std::string_view datumName)
{
    const std::size_t count = items.size();
    // With 3 items the order is 1, 2, 0. An empty list skips the loop, so the modulo never divides
    // by zero. An empty name matches the first item tried.
    for (std::size_t k = 1; k <= count; ++k) {
        std::size_t i = k % count;
        if (startsWithNoCase(items[i], datumName))
            return static_cast<int>(i);
    }
    return 0;
}

void SetFixedGps2Collection(DataSaveConfig& config)
{
    config.GPS2Collect = 0;
    config.GPS2SaveSync = 1;
    config.GPS2Condition = 0;
    config.GPS2Mode = 0;
    config.GPS2Dis = 5.0;
    config.GPS2Time = 3;
}

std::string WizardTimeText(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
    std::snprintf(text, sizeof text, "%d-%02d-%02d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace project
