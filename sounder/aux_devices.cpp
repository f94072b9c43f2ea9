/*
 * Turns heave and tide messages into numbers and measures how many messages arrive per second.
 * SetInputType sets the frame characters and the type together, because ParseMessage picks its
 * field offsets by that type. A parser returns 0 for a message it does not accept. The counter
 * needs Reset with a positive period before Count does anything.
 */
#include "sounder/aux_devices.h"

#include <cmath>
#include <string>

#include "sounder/echo_device_ctrl.h"
#include "sounder/ini_file.h"
#include "sounder/sounder_params.h"

namespace sounder {

int CHeaveSensorCtrl::SetInputType(int type)
{
    switch (type) {
    case 0:
        m_cStart = ':';
        m_cEnd = '\n';
        break;
    case 1:
    case 2:
        m_cStart = '\r';
        m_cEnd = '\r';
        break;
    default: return 0;
    }
    InputType = type;
    return 1;
}

unsigned CHeaveSensorCtrl::ParseMessage(const char* message, std::size_t length)
{
    auto heaveAt = [&](std::size_t first) { Heave = scanDouble(std::string(message + first, 5)) / 100.0; };
    switch (InputType) {
    case 0:
        if (length < 14)
            return 0;
        heaveAt(8);
        // Heave has already been stored here; the result only tells whether the flag character is
        // U.
        return message[13] == 'U' ? 1 : 0;
    case 1:
        if (length < 7)
            return 0;
        heaveAt(1);
        return 1;
    case 2:
        if (length < 6)
            return 0;
        heaveAt(0);
        return 1;
    default: return 0;
    }
}

unsigned CWaterLevelCtrl::ParseMessage(const char* message, std::size_t length)
{
    if (length < 3)
        return 0;
    char word[8];
    // The length check above keeps this unsigned subtraction from wrapping.
    int wordLength = int(std::min<std::size_t>(length - 3, 7));
    const char* rest = GetSubData(message + 1, word, &wordLength);
    if (LookupReplyWord(word) != reply::ESWATE)
        return 0;
    if (rest) {
        char field[260];
        int fieldLength = 259;
        GetSubData(rest, field, &fieldLength);
        TideLevel = ReadSounderValue(field, 0.0f); // a level beyond any water counts as garbled
    }
    return reply::ESWATE;
}

void CFreqCounter::Reset(int period)
{
    Period = period;
    MessageCount = 0;
    Rate = 0.0;
    Start = Clock::now();
}

double CFreqCounter::Count() { return Count(Clock::now()); }

double CFreqCounter::Count(Clock::time_point now)
{
    if (Period <= 0)
        return Rate;
    ++MessageCount;
    // Rounding to whole seconds lets a 5 second period close at 4.5 s: 20 messages in 4.6 s give
    // 20 / 5 = 4.0. Period is positive here, so the divisor is never zero.
    const double elapsed = std::round(std::chrono::duration<double>(now - Start).count());
    if (elapsed >= Period) {
        Rate = MessageCount / elapsed;
        MessageCount = 0;
        Start = now;
    }
    return Rate;
}

CFreqCounter& FreqCounter()
{
    static CFreqCounter counter;
    return counter;
}

} // namespace sounder
