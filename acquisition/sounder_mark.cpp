#include "acquisition/sounder_mark.h"

#include "acquisition/formatted_text.h"
#include "devices/device_tables.h"

namespace acquisition {

namespace {

// Room left for the body of a mark so that its ending (checksum, line end) always fits.
constexpr std::size_t kWholeMarkRoom = FormattedText::kCapacity - 7;

// The text as the sounders that take bytes read it: "HEX:06 01 ", each byte in two hexadecimal
// digits and a space, then " 04". The bytes stop where the mark would no longer end whole.
FormattedText hexFrame(std::string_view text)
{
    FormattedText frame = FormatText("HEX:06 01 ");
    for (std::size_t i = 0; i < text.size() && frame.size() < kWholeMarkRoom; ++i)
        frame.append("%02x ", static_cast<unsigned char>(text[i]));
    frame.append(" 04");
    return frame;
}

} // namespace

FormattedText SounderMark(int sounderType, const OutGpsData& f, const MarkDepths& depths)
{
    const int hh = f.tmTime.hour, mm = f.tmTime.minute, ss = static_cast<int>(f.tmTime.seconds);
    const char* name = f.strPointName.c_str();
    const double high = depths.high, low = depths.low;
    switch (sounderType) {
    case kSounderBraxeSingle:
        return FormatText("$ESMARK,%s,%d-%02d-%02d  %02d:%02d:%02d,%.3f,%.3f,%.3f\r\n", name, f.nYear, f.nMonth,
                          f.nDay, hh, mm, ss, f.dX, f.dY, f.dH);
    case kSounderBraxeDual: {
        FormattedText mark = FormatText("$ESMARK,%s,%d-%02d-%02d  %02d:%02d:%02d,%.3f,%.3f", name, f.nYear, f.nMonth,
                                        f.nDay, hh, mm, ss, f.dX, f.dY);
        mark.truncate(kWholeMarkRoom);
        unsigned char sum = 0;
        for (const char c : mark.view())
            sum ^= static_cast<unsigned char>(c);
        mark.append("*%.2X\r\n", sum);
        return mark;
    }
    case kSounderKundsen320m:
        return FormatText("$PKEL03,%s,%d-%02d-%02d  %02d:%02d:%02d,LF,%.2f,HF,%.2f,%.3f,%.3f,%.2f\r\n", name, f.nYear,
                          f.nMonth, f.nDay, hh, mm, ss, low, high, f.dX, f.dY, 0.0);
    case kSounderDeso30:
        return FormatText(" Time: %d:%d:%05.2f %.3f %.3f %4s H:%.2fm L:%.2fm", hh, mm, f.tmTime.seconds, f.dX, f.dY,
                          name, high, low);
    case kSounderOdomDual:
    case kSounderBathy500df:
        return hexFrame(
            FormatText(" Time: %d:%d:%05.2f TX %4s H:%.2fm L:%.2fm", hh, mm, f.tmTime.seconds, name, high, low));
    default:
        return FormatText("%02d:%02d:%02d   %8s   %.3f", hh, mm, ss, name, depths.current);
    }
}

} // namespace acquisition
