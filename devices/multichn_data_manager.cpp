/*
 * Collects values per channel in two stages. UpdateChannel overwrites a channel's pending values,
 * CommitChannels turns each enabled pending record into a sample, and AddSample writes it to the
 * stored record and its bounded history. The lock is taken for writing stored records and for the
 * readers that copy a record or hand it to a callback; the pending list is used without it.
 */
#include "devices/multichn_data_manager.h"

#include <algorithm>

namespace devices {

// The returned pointer is good only until the list grows or is cleared, since a vector may move
// its records.
MultiChnRecord* MultiChnDataManager::find(std::vector<MultiChnRecord>& list, int channel)
{
    for (MultiChnRecord& r : list)
        if (r.ChnID == channel)
            return &r;
    return nullptr;
}

const MultiChnRecord* MultiChnDataManager::find(const std::vector<MultiChnRecord>& list, int channel)
{
    for (const MultiChnRecord& r : list)
        if (r.ChnID == channel)
            return &r;
    return nullptr;
}

void MultiChnDataManager::UpdateChannel(int channel, double x, double y, double z, double depth,
                                        const GpsTimeOfDay& time)
{
    // One record per channel: several updates before a commit leave only the last values.
    MultiChnRecord* r = find(m_pending, channel);
    if (!r) {
        m_pending.push_back({});
        r = &m_pending.back();
        r->ChnID = channel;
    }
    r->x = x, r->y = y, r->z = z;
    r->depth = depth;
    r->time = time;
}

void MultiChnDataManager::CommitChannels()
{
    // Pending records stay after the commit, so a second commit without ForgetValues stores the
    // same values again.
    for (const MultiChnRecord& p : m_pending) {
        if (!p.enabled)
            continue;
        MultiChnDataRecord sample;
        sample.depth = p.depth;
        sample.x = p.x, sample.y = p.y, sample.z = p.z;
        sample.time = p.time;
        AddSample(p.ChnID, sample);
    }
}

void MultiChnDataManager::AddSample(int channel, const MultiChnDataRecord& sample)
{
    // The first sample sets the maximum directly, so depths of -5 then -3 give -3 and not a
    // starting 0. The maximum spans all channels.
    m_dMaxDepth = m_stored.empty() ? sample.depth : std::max(m_dMaxDepth, sample.depth);
    std::lock_guard lock(*m_lock);
    MultiChnRecord* s = find(m_stored, channel);
    if (!s) {
        m_stored.push_back({});
        s = &m_stored.back();
        s->ChnID = channel;
    }
    s->x = sample.x, s->y = sample.y, s->z = sample.z;
    s->depth = sample.depth;
    s->time = sample.time;
    // Dropping the oldest sample first keeps the history within kMaxSamplesPerChannel.
    if (s->samples.size() >= kMaxSamplesPerChannel)
        s->samples.pop_front();
    s->samples.push_back(sample);
}

void MultiChnDataManager::ForgetValues()
{
    m_pending.clear();
}

bool MultiChnDataManager::HasPending(int channel) const
{
    return find(m_pending, channel) != nullptr;
}

void MultiChnDataManager::SetChannelEnabled(int channel, int enabled)
{
    // The pending flag decides what CommitChannels takes; the stored one is updated for readers. A
    // channel in neither list is ignored, and no record is created for it.
    if (MultiChnRecord* p = find(m_pending, channel))
        p->enabled = enabled;
    std::lock_guard lock(*m_lock);
    if (MultiChnRecord* s = find(m_stored, channel))
        s->enabled = enabled;
}

int MultiChnDataManager::GetRecordCount() const
{
    return int(m_stored.size());
}

// Copies the whole record, samples included, under the lock, so the caller can use it afterwards
// without locking. On 0, `out` is unchanged.
int MultiChnDataManager::GetRecordAt(int index, MultiChnRecord& out) const
{
    std::lock_guard lock(*m_lock);
    if (index < 0 || index >= int(m_stored.size()))
        return 0;
    out = m_stored[std::size_t(index)];
    return 1;
}

int MultiChnDataManager::GetChannelRecord(int channel, MultiChnRecord& out) const
{
    std::lock_guard lock(*m_lock);
    const MultiChnRecord* s = find(m_stored, channel);
    if (!s)
        return 0;
    out = *s;
    return 1;
}

bool MultiChnDataManager::ReadRecordAt(int index, const std::function<void(const MultiChnRecord&)>& read) const
{
    std::lock_guard lock(*m_lock);
    if (index < 0 || index >= int(m_stored.size()))
        return false;
    // The callback runs with the lock held and sees the record without a copy. Keep it short, and
    // do not keep the reference afterwards: a later AddSample may move the records.
    read(m_stored[std::size_t(index)]);
    return true;
}

bool MultiChnDataManager::ReadChannelRecord(int channel, const std::function<void(const MultiChnRecord&)>& read) const
{
    std::lock_guard lock(*m_lock);
    const MultiChnRecord* s = find(m_stored, channel);
    if (!s)
        return false;
    read(*s);
    return true;
}

MultiChnRecord* MultiChnDataManager::StoredAt(int index)
{
    // The negative test comes before the cast, which would turn -1 into a huge index.
    return index < 0 || index >= int(m_stored.size()) ? nullptr : &m_stored[std::size_t(index)];
}

} // namespace devices
