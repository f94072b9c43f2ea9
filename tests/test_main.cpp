#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace {

// The one font the project installs (scripts/install-deps.sh: fonts-wqy-microhei).
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/wqy";
constexpr const char* kFontFile = "wqy-microhei.ttc";

// A fontconfig of the suite's own: only the project's font, drawn with the same antialiasing and
// hinting on every machine. What a test reads from drawn text (ink, sizes, widths) then does not
// depend on which other fonts this machine holds, which one fontconfig would pick, nor on the
// machine's or the user's rendering settings.
void useOnlyTheProjectsFont(const std::filesystem::path& folder)
{
    if (!std::filesystem::exists(std::filesystem::path(kFontFolder) / kFontFile)) {
        std::fprintf(stderr, "%s/%s is missing (scripts/install-deps.sh installs it): the tests draw with "
                             "whatever fonts this machine has\n", kFontFolder, kFontFile);
        return;
    }
    const std::filesystem::path config = folder / "fonts.conf";
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << kFontFolder << "</dir>\n"
        << "  <cachedir>" << (folder / "font-cache").string() << "</cachedir>\n"
        << "  <cachedir>/var/cache/fontconfig</cachedir>\n"
        << "  <alias><family>monospace</family><prefer><family>WenQuanYi Micro Hei Mono</family></prefer></alias>\n"
        << "  <alias><family>sans-serif</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>\n"
        << "  <alias><family>serif</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>\n"
        << "  <match target=\"font\">\n"
        << "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
        << "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        << "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
        << "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
        << "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
        << "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
        << "  </match>\n</fontconfig>\n";
    if (out.flush())
        qputenv("FONTCONFIG_FILE", config.string().c_str());
}

// The rest of the machine a test could lean on without setting it: the locale, the time zone, and
// the user's home with its settings (Qt's own dialogs keep theirs there). A test that needs another
// zone or locale sets it itself.
void useAPlainMachine(const std::filesystem::path& folder)
{
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    qputenv("TZ", "UTC");
    const char* homes[][2] = {{"HOME", "home"},
                              {"XDG_CONFIG_HOME", "home/.config"},
                              {"XDG_CACHE_HOME", "home/.cache"},
                              {"XDG_DATA_HOME", "home/.local/share"}};
    for (const auto& [name, sub] : homes) {
        std::filesystem::create_directories(folder / sub);
        qputenv(name, (folder / sub).string().c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test forgets to set up, nothing in this process and nothing it starts meets the
    // user's settings, data or running programs, nor this machine's fonts, locale or time zone.
    testsupport::PrivateFolders world;
    world.enter();
    useOnlyTheProjectsFont(world.root());
    useAPlainMachine(world.root());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
