#pragma once
// The screen share between the survey program and the sounder program, as the sounder settings
// dialog's track bar shows it: the thumb runs 0 to 10000 and stands at r / (r + 1) of the way, with
// r the survey program's width divided by the sounder program's; it is held within 1000 to 9000.
#include <string>

namespace acquisition {

struct ScreenRatio {
    static constexpr int kRange = 10000;
    static constexpr int kMinThumb = 1000;
    static constexpr int kMaxThumb = 9000;
    static constexpr double kDefaultRatio = 0.8868;
    static constexpr int kDefaultThumb = 4700;

    // The thumb of a ratio, truncated (0.8868 gives 4699).
    static int ThumbOf(double ratio);
    // The thumb held within its limits.
    static int Clamp(int thumb);
    // The ratio of a thumb already held within its limits.
    static double RatioOf(int thumb);

    // "%.2f" of the left and right percentages and of the ratio.
    struct Texts {
        std::string left, right, ratio;
    };
    static Texts TextsOf(double ratio);
};

} // namespace acquisition
