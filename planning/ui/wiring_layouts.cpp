#include "planning/ui/wiring_layouts.h"

namespace planning::ui {

namespace {
// Said when the computation is not part of this build: the dialog stays open, nothing is added.
constexpr char kNotAvailable[] = "此版本尚不能计算该布线。";
} // namespace

std::optional<LayoutEntities> RunAreaLayout(const AreaLayoutParams&, const LayoutStyle&, std::string& refusal)
{
    refusal = kNotAvailable;
    return std::nullopt;
}

std::optional<LayoutEntities> RunPerpendicularLayout(const PerpendicularLayoutParams&, const LayoutStyle&,
                                                     std::string& refusal)
{
    refusal = kNotAvailable;
    return std::nullopt;
}

} // namespace planning::ui
