#pragma once
// Sampling (which records become result soundings) and depth cleaning of the sampling editor's
// series. Plain functions over the record array, on the caller's thread.
#include <cstdint>

#include "postprocess/deal_deep_records.h"

namespace postprocess {

// Sampling range by record index: [nRangeStart, nRangeEnd) when bUseRange is set.
struct SamplingRange {
    int bUseRange = 0;
    int nRangeStart = 0;
    int nRangeEnd = 0;
};

// Sets bSampled over the range from the settings: by time (every dTimeInterval seconds from the
// last sample), by distance (every dDistInterval metres, accepting 0.1 m short), by marks (every
// nMarkInterval-th fix). Records outside the range keep their flag; the first and last record are
// always samples. A stored range that reaches past the records (after deletions) is cut to them.
void RunSampling(DealDeepRecords& records, const SamplingSettings& settings, const SamplingRange& range);

// End of a depth spike after record c, trying n = c + 1, c + 2, ...: the first record within 30 cm
// per record step of record c, or the last record; c itself when the run reaches five records.
std::size_t FindSpikeEnd(const DealDeepRecords& records, std::size_t c, std::size_t n);
// Replaces every spike of up to four records by a straight line between its good neighbours.
void RepairSpikes(DealDeepRecords& records);

// Records with t1 < nTime <= t2 (the times in either order) as first and last index; false when the
// array is empty or no record lies after t1. The last index may come before the first when no
// record lies in the span. Binary search: the records are in time order.
bool TimeRangeToIndexRange(const DealDeepRecords& records, std::int64_t& t1, std::int64_t& t2);

// Removes the records of the time span [first, last] found by TimeRangeToIndexRange; the number
// removed (0 when the span holds none).
std::size_t DeleteIndexRange(DealDeepRecords& records, std::int64_t first, std::int64_t last);

// The next record with depth 0 after time t0, else the earliest one before it; -1 when none.
long FindNextZeroDepth(const DealDeepRecords& records, std::int64_t t0);

} // namespace postprocess
