#pragma once
// MultiChnDataManager: the depths of a multi-channel echo sounder, per channel. The sounder intake
// keeps the latest position, depth and fix time of every channel in the pending list; recording a
// survey point commits the enabled pending records into the stored list, from which the channel
// records of that point are written.
#include <mutex>
#include <vector>

#include "devices/gps_receive_data.h"

namespace devices {

// One channel: its transducer's plane position (x north, y east, z height), depth, enabled flag
// and the time of the fix the values belong to.
struct MultiChnRecord {
    int ChnID = 0;
    double x = 0, y = 0, z = 0;
    double depth = 0;
    int enabled = 1;
    GpsTimeOfDay time;
};

class MultiChnDataManager {
public:
    virtual ~MultiChnDataManager() = default;

    // The latest values of a channel; a channel reported for the first time gets an enabled record.
    // User-interface thread only: the pending list takes no lock.
    void UpdateChannel(int channel, double x, double y, double z, double depth, const GpsTimeOfDay& time);
    // Every enabled pending record replaces the stored record of its channel, or is appended to the
    // stored list when the channel has none yet (so the stored order is the order of first commit).
    void CommitChannels();
    // Back to the state before the sounder's first channel depth: no pending or stored records, so
    // no survey point is written with channel depths that are no longer being delivered.
    void ForgetValues();
    // The enabled flag of a channel's pending and stored records.
    void SetChannelEnabled(int channel, int enabled);

    // The stored list: its length and a copy of the record at a position (0 when out of range).
    int GetRecordCount() const;
    int GetRecordAt(int index, MultiChnRecord& out) const;

private:
    static MultiChnRecord* find(std::vector<MultiChnRecord>& list, int channel);

    std::vector<MultiChnRecord> m_pending;
    std::vector<MultiChnRecord> m_stored;
    // Guards the stored list, which a drawing thread may read while the survey commits. It is the
    // store's own until the chart view shares one lock for its track and these records.
    mutable std::mutex m_mutex;
};

} // namespace devices
