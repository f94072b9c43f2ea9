/*
 * Finds the byte length at which a GBK or UTF-8 text can be cut between two characters, and trims
 * white space. CutToGbkBytes measures a UTF-8 text by its GBK form, cuts that form with
 * GbkPrefixLength and converts the kept part back.
 */
#include "project/gbk_text.h"

#include "platform/text.h"

namespace project {

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        auto lead = static_cast<unsigned char>(gbk[i]);
        // 0x81-0xFE leads a two-byte character; a lead byte at the very end stands alone.
        std::size_t len = (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return i;
}

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8.size();
    std::size_t n = maxBytes;
    // utf8[n] is the first byte left out; while it is a continuation byte, the cut lies inside a
    // character. With a three-byte character at bytes 3 to 5, a limit of 5 gives 3.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes)
{
    std::string gbk = platform::utf8ToGbk(utf8);
    if (gbk.size() <= maxBytes)
        return std::string(utf8);
    return platform::gbkToUtf8(std::string_view(gbk).substr(0, GbkPrefixLength(gbk, maxBytes)));
}

std::string_view TrimWhiteSpace(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace project
