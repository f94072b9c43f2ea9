#pragma once
// The echogram's palette: echo intensities map to sixteen levels, drawn in grey or in colour, with
// one pen set for the screen (as wide as a record column, 1 or 2 pixels) and one for paper (as wide
// as a printed column). The document owns the one palette and keeps it in Color.ini.
//
// A "pen" here is the colour and width the drawing uses; the widgets make their own pens from it.
// User-interface thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sounder {

// 0x00BBGGRR, as the palette file stores colours.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) { return ColorRef(r | (g << 8) | (b << 16)); }
constexpr unsigned RedOf(ColorRef c) { return c & 0xFF; }
constexpr unsigned GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

struct PenSpec {
    ColorRef color = 0;
    int width = 1;
};

class CPulseColorControl {
public:
    static constexpr int kLevels = 16;
    static constexpr std::size_t kFileSize = 84;

    CPulseColorControl() { SetDefaults(); }

    // Grey mode on, grey level i = 192 − 12 i (weak echoes light), the sixteen default colours.
    void SetDefaults();
    // The pens follow the mode, the levels, the colours, the screen width and the print width.
    void RebuildPens();

    // Level of an intensity: clamped to 6 … 96, then intensity / 6 − 1 (0 … 15).
    static int LevelOf(int intensity);
    const PenSpec& GetPen(int intensity, bool forPrint) const
    {
        return forPrint ? m_printPens[std::size_t(LevelOf(intensity))] : m_screenPens[std::size_t(LevelOf(intensity))];
    }
    const PenSpec& PenOfLevel(int level, bool forPrint) const
    {
        return forPrint ? m_printPens[std::size_t(level)] : m_screenPens[std::size_t(level)];
    }

    bool GrayMode() const { return m_grayMode != 0; }
    void SetGrayMode(bool gray);
    int PenWidth() const { return m_penWidth; }
    void SetPenWidth(int width);
    int PrintWidth() const { return m_printWidth; }
    void SetPrintWidth(int width);

    // Swatches edit these in place, then call RebuildPens.
    std::uint32_t& GrayModeFlag() { return m_grayMode; }
    std::uint8_t& Gray(int level) { return m_gray[std::size_t(level)]; }
    ColorRef& Color(int level) { return m_colors[std::size_t(level)]; }

    // The 84 bytes of Color.ini: u32 grey mode, 16 grey bytes, 16 u32 colours, little-endian.
    std::string Serialize() const;
    // False, keeping the palette, when the bytes are not a whole palette.
    bool Deserialize(std::string_view bytes);
    // Read only when the file exists and holds a whole palette; written whole or not at all.
    bool Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;

private:
    std::uint32_t m_grayMode = 1;
    int m_penWidth = 1;
    int m_printWidth = 3;
    std::array<std::uint8_t, kLevels> m_gray{};
    std::array<ColorRef, kLevels> m_colors{};
    std::array<PenSpec, kLevels> m_screenPens{};
    std::array<PenSpec, kLevels> m_printPens{};
};

// A swatch's caption colour: a plain 32-bit sum, so a carry may run from one colour byte into the
// next (pure red gives 0x777877).
constexpr ColorRef SwatchTextColor(ColorRef fill) { return (fill + 0x777778u) & 0xFFFFFFu; }
// The grey level a chosen colour gives in grey mode: the mean of its bytes, rounded down.
constexpr std::uint8_t GrayOfChoice(ColorRef c) { return std::uint8_t((RedOf(c) + GreenOf(c) + BlueOf(c)) / 3); }

// The palette the column drawing uses; set once by the view at start.
void SetColorControl(CPulseColorControl* control);
CPulseColorControl* ColorControl();

// Printed width of one record column, in logical units (3 at start).
int& PrintScale();

} // namespace sounder
