#include "devices/compass_data.h"

#include "devices/sentence_fields.h"
#include "platform/c_number.h"

namespace devices {

CompassRecord CCompassData::ParseHeading(int type, std::string_view line)
{
    const SentenceFields<3> fields(line);
    switch (type) {
    case kCompassNmeaGyro:
    case kCompassMagnetic:
        m_record.dHeading = platform::parseLeadingDouble(fields[1]);
        break;
    case kCompassElectronic:
        m_record.dHeading = platform::parseLeadingDouble(fields[0]);
        break;
    case kCompassVector:
        if (line.find("$HEHDT") != std::string_view::npos)
            m_record.dHeading = platform::parseLeadingDouble(fields[1]);
        break;
    default:
        break;
    }
    m_record.bValid = 1;
    return m_record;
}

} // namespace devices
