#pragma once
// The circle's constants, in one place for every folder: drawings, layouts, decoders and the
// coordinate engine use these rather than private copies of π.
#include <numbers>

namespace platform {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

} // namespace platform
