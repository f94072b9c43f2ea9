/*
 * Holds the echogram's palette and derives two pen sets from it, one for the screen and one for
 * paper. Changes of mode or width through the setters end in RebuildPens, as do defaults and
 * loading, so the pens match the stored values afterwards. The palette is saved as a fixed
 * little-endian layout that leaves out both pen widths.
 */
#include "sounder/pulse_color_control.h"

#include <algorithm>

#include "platform/text.h"

namespace sounder {
namespace {

constexpr ColorRef kDefaultColors[CPulseColorControl::kLevels] = {
    Rgb(255, 255, 0),   Rgb(230, 230, 0), Rgb(255, 0, 255), Rgb(255, 0, 0),   Rgb(0, 255, 255), Rgb(0, 255, 0),
    Rgb(0, 0, 255),     Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(128, 128, 0), Rgb(128, 0, 128), Rgb(128, 0, 0),
    Rgb(0, 128, 128),   Rgb(0, 128, 0),   Rgb(0, 0, 128),   Rgb(0, 0, 0)};

// The grey bytes follow the 4-byte mode, and the colours follow the 16 grey bytes: 4 + 16 = 20,
// and 20 + 16 * 4 = 84, the file size.
constexpr std::size_t kGrayAt = 4;
constexpr std::size_t kColorsAt = 20;

CPulseColorControl* g_colorControl = nullptr;

void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // The step through uint8_t prevents sign extension: where char is signed, a byte 0xFF would
    // otherwise set all the higher bits too. The caller makes sure four bytes are there.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(bytes[at + std::size_t(i)])) << (8 * i);
    return v;
}

} // namespace

void CPulseColorControl::SetDefaults()
{
    m_grayMode = 1;
    for (int i = 0; i < kLevels; ++i) {
        // Runs from 192 at level 0 down to 12 at level 15.
        m_gray[std::size_t(i)] = std::uint8_t(192 - 12 * i);
        m_colors[std::size_t(i)] = kDefaultColors[i];
    }
    RebuildPens();
}

void CPulseColorControl::RebuildPens()
{
    for (std::size_t i = 0; i < kLevels; ++i) {
        const ColorRef c = m_grayMode ? Rgb(m_gray[i], m_gray[i], m_gray[i]) : m_colors[i];
        m_screenPens[i] = {c, m_penWidth};
        m_printPens[i] = {c, m_printWidth};
    }
}

// The clamp keeps the result a valid pen index: 0 becomes 6 and gives level 0, 11 still gives 0,
// 12 gives 1, and 200 becomes 96 and gives 15.
int CPulseColorControl::LevelOf(int intensity) { return std::clamp(intensity, 6, 96) / 6 - 1; }

void CPulseColorControl::SetGrayMode(bool gray)
{
    m_grayMode = gray ? 1 : 0;
    RebuildPens();
}

void CPulseColorControl::SetPenWidth(int width)
{
    m_penWidth = std::max(1, width);
    RebuildPens();
}

void CPulseColorControl::SetPrintWidth(int width)
{
    m_printWidth = std::max(1, width);
    RebuildPens();
}

std::string CPulseColorControl::Serialize() const
{
    std::string out;
    out.reserve(kFileSize);
    putU32(out, m_grayMode);
    for (std::uint8_t g : m_gray)
        out += char(g);
    for (ColorRef c : m_colors)
        putU32(out, c);
    return out;
}

bool CPulseColorControl::Deserialize(std::string_view bytes)
{
    // Checked before the first assignment, so a short file changes nothing; bytes beyond the
    // palette are ignored.
    if (bytes.size() < kFileSize)
        return false;
    m_grayMode = getU32(bytes, 0);
    for (std::size_t i = 0; i < kLevels; ++i) {
        m_gray[i] = std::uint8_t(bytes[kGrayAt + i]);
        m_colors[i] = getU32(bytes, kColorsAt + 4 * i);
    }
    RebuildPens();
    return true;
}

bool CPulseColorControl::Load(const std::filesystem::path& path)
{
    std::string bytes;
    return platform::readFileBytes(path, bytes) && Deserialize(bytes);
}

bool CPulseColorControl::Save(const std::filesystem::path& path) const { return platform::replaceFile(path, Serialize()); }

void SetColorControl(CPulseColorControl* control) { g_colorControl = control; }
CPulseColorControl* ColorControl() { return g_colorControl; }

int& PrintScale()
{
    static int scale = 3;
    return scale;
}

} // namespace sounder
