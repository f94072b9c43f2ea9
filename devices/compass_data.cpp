#include "devices/compass_data.h"

#include "devices/sentence_fields.h"

namespace devices {

CompassRecord CCompassData::ParseHeading(int type, std::string_view line)
{
    const SentenceFields<3> fields(line);
    // A heading that is not a number within a turn (a garbled line) keeps the last one: it would
    // otherwise turn the vessel and its offsets.
    auto take = [this](std::string_view field) {
        FieldReader in;
        const double heading = in.number(field, 0.0, 360.0);
        if (in.inRange())
            m_record.dHeading = heading;
    };
    switch (type) {
    case kCompassNmeaGyro:
    case kCompassMagnetic:
        take(fields[1]);
        break;
    case kCompassElectronic:
        take(fields[0]);
        break;
    case kCompassVector:
        if (line.find("$HEHDT") != std::string_view::npos)
            take(fields[1]);
        break;
    default:
        break;
    }
    m_record.bValid = 1;
    return m_record;
}

} // namespace devices
