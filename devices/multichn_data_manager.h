#pragma once
// MultiChnDataManager: the depths of a multi-channel echo sounder, per channel.
//
// The sounder intake keeps the latest position, depth and fix time of every channel in the pending
// list. Recording a survey point commits the enabled pending records: each becomes a sample of its
// channel's stored record, which also keeps the latest values, and the channel records of that
// point are written from it. The chart view, the live data panel and the depth-trace panel draw the
// stored samples; the chart view marks the newest sample of a channel when a fix was recorded.
//
// Threads: the user-interface thread runs every change (UpdateChannel, CommitChannels, AddSample,
// SetChannelEnabled, ForgetValues); a drawing thread may read the stored list at any time. Every
// access to the stored list and its samples, read or write, holds the store lock, one record at a
// time. The lock is the store's own until the chart view hands in the one it already holds while it
// draws its track (SetLock), so that drawing and storing exclude each other. The pending list, the
// record count and the maximum depth are the user-interface thread's and take no lock.
//
// Samples are bounded: a channel keeps its newest kMaxSamplesPerChannel samples (two days at one
// survey point a second, about 17 MB a channel), the oldest leave first. A day's survey fits whole.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "devices/fixed_text.h"
#include "devices/gps_receive_data.h"

namespace devices {

// One depth sample of a channel, taken at a survey point.
struct MultiChnDataRecord {
    double depth = 0;
    double x = 0, y = 0, z = 0; // the transducer in the grid: north, east, height
    GpsTimeOfDay time;           // of the fix the sample belongs to
    int mark = 0;                // 1: the chart view marked it as taken at a recorded point
    FixedText<31> label;         // the point name the chart view attached with the mark
};

// One channel: its transducer's plane position (x north, y east, z height), depth, enabled flag
// and the time of the fix the values belong to; in the stored list also its samples, oldest first.
struct MultiChnRecord {
    int ChnID = 0;
    std::deque<MultiChnDataRecord> samples;
    double x = 0, y = 0, z = 0;
    GpsTimeOfDay time;
    double depth = 0;
    int enabled = 1;
};

class MultiChnDataManager {
public:
    static constexpr std::size_t kMaxSamplesPerChannel = 172800;

    virtual ~MultiChnDataManager() = default;

    // The latest values of a channel; a channel reported for the first time gets an enabled record.
    void UpdateChannel(int channel, double x, double y, double z, double depth, const GpsTimeOfDay& time);
    // Every enabled pending record, in list order, becomes a sample of its channel (AddSample).
    void CommitChannels();
    // A sample into the stored list: the channel's record takes its values and appends it; a
    // channel without a record gets one at the end of the list (so the stored order is the order of
    // first commit). The first sample of the store sets the maximum depth, later ones only raise it.
    void AddSample(int channel, const MultiChnDataRecord& sample);
    // The pending values are forgotten (the sounder fell silent or stopped): no survey point is
    // written with them, until the channel reports again. Stored records and samples stay.
    void ForgetValues();
    // Whether the channel has pending values (it reported since the values were last forgotten).
    bool HasPending(int channel) const;
    // The enabled flag of a channel's pending and stored records.
    void SetChannelEnabled(int channel, int enabled);

    // The stored list: its length (no lock), a copy of the record at a position or of a channel's
    // record (0 when there is none, and `out` is left as it was).
    int GetRecordCount() const;
    int GetRecordAt(int index, MultiChnRecord& out) const;
    int GetChannelRecord(int channel, MultiChnRecord& out) const;
    // Lets `read` see the stored record at a position, or a channel's, in place while the store
    // lock is held: a curve of the last minute reads a few samples of a record that may hold days
    // of them. False, without a call, when there is none. `read` must not call the store.
    bool ReadRecordAt(int index, const std::function<void(const MultiChnRecord&)>& read) const;
    bool ReadChannelRecord(int channel, const std::function<void(const MultiChnRecord&)>& read) const;
    // The largest depth committed since the store was made; 0 before the first.
    double MaxDepth() const { return m_dMaxDepth; }

    // The store lock, and the lock to use instead of the store's own (it must outlive the store's
    // use of it; null goes back to the store's own). Readers by position hold it per record.
    std::mutex& Lock() const { return *m_lock; }
    void SetLock(std::mutex* lock) { m_lock = lock ? lock : &m_ownLock; }
    // The stored record at a position, for a caller that holds Lock(); null out of range.
    MultiChnRecord* StoredAt(int index);

private:
    static MultiChnRecord* find(std::vector<MultiChnRecord>& list, int channel);
    static const MultiChnRecord* find(const std::vector<MultiChnRecord>& list, int channel);

    std::vector<MultiChnRecord> m_pending;
    std::vector<MultiChnRecord> m_stored;
    double m_dMaxDepth = 0;
    mutable std::mutex m_ownLock;
    std::mutex* m_lock = &m_ownLock;
};

} // namespace devices
