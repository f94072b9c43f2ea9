#pragma once
// The auxiliary serial devices of the sounder program (heave sensor, tide gauge) and the counter of
// pulse messages per second.
#include <chrono>
#include <cstdint>

#include "sounder/serial_com.h"

namespace sounder {

class CHeaveSensorCtrl : public CDeviceCtrl {
public:
    // 0 ':' ... LF (TSS1), 1 and 2 CR-framed; other types change nothing and give 0.
    int SetInputType(int type);
    unsigned ParseMessage(const char* message, std::size_t length) override;

    double Heave = 0.0;
    std::int32_t InputType = 0;
};

class CWaterLevelCtrl : public CDeviceCtrl {
public:
    unsigned ParseMessage(const char* message, std::size_t length) override;
    float GetTideLevel() const { return TideLevel; }

    float TideLevel = 0.0f;
};

class CFreqCounter {
public:
    using Clock = std::chrono::steady_clock;

    void Reset(int period);
    double Count();
    // Count at a given time (the tests' clock).
    double Count(Clock::time_point now);
    double GetRate() const { return Rate; }

    Clock::time_point Start{};
    std::int32_t MessageCount = 0;
    std::int32_t Period = 0;
    double Rate = 0.0;
};

// The program's one counter.
CFreqCounter& FreqCounter();

} // namespace sounder
