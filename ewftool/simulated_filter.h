#pragma once
// A stand-in for machines without overlayroot, so the tool can be tried anywhere. It records the
// last request in a file and reports it as a request only: nothing is protected here, now or after
// a restart, and the report never says otherwise.
#include "ewftool/write_filter.h"

namespace ewftool {

class SimulatedFilter : public WriteFilter {
public:
    explicit SimulatedFilter(std::filesystem::path stateFile);
    FilterStatus status() override;
    Outcome enableOnNextBoot() override;
    Outcome commitAndDisable() override;

private:
    Outcome record(const char* request, const std::string& message);

    std::filesystem::path m_stateFile;
};

} // namespace ewftool
