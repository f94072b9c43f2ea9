#pragma once
// The index of a pulse file's records for the jump-to list.
//
// Placeholder: the jump-to list and its index come with a later change, which replaces this class.
// The document already calls it for every record stored or read, in order.
#include <cstdint>

#include "sounder/es_pulse.h"

namespace sounder {

class CPulseFileIndex {
public:
    void IndexRecord(const CESPulse&, std::int64_t) { ++m_count; }
    void Clear() { m_count = 0; }
    std::int64_t Count() const { return m_count; }

private:
    std::int64_t m_count = 0;
};

} // namespace sounder
