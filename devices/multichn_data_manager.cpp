#include "devices/multichn_data_manager.h"

namespace devices {

MultiChnRecord* MultiChnDataManager::find(std::vector<MultiChnRecord>& list, int channel)
{
    for (MultiChnRecord& r : list)
        if (r.ChnID == channel)
            return &r;
    return nullptr;
}

void MultiChnDataManager::UpdateChannel(int channel, double x, double y, double z, double depth,
                                        const GpsTimeOfDay& time)
{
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
    for (const MultiChnRecord& p : m_pending) {
        if (!p.enabled)
            continue;
        std::lock_guard lock(m_mutex);
        if (MultiChnRecord* s = find(m_stored, p.ChnID)) {
            s->x = p.x, s->y = p.y, s->z = p.z;
            s->depth = p.depth;
            s->time = p.time;
        } else {
            m_stored.push_back(p);
        }
    }
}

void MultiChnDataManager::ForgetValues()
{
    m_pending.clear();
    std::lock_guard lock(m_mutex);
    m_stored.clear();
}

void MultiChnDataManager::SetChannelEnabled(int channel, int enabled)
{
    if (MultiChnRecord* p = find(m_pending, channel))
        p->enabled = enabled;
    std::lock_guard lock(m_mutex);
    if (MultiChnRecord* s = find(m_stored, channel))
        s->enabled = enabled;
}

int MultiChnDataManager::GetRecordCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_stored.size());
}

int MultiChnDataManager::GetRecordAt(int index, MultiChnRecord& out) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= int(m_stored.size()))
        return 0;
    out = m_stored[std::size_t(index)];
    return 1;
}

} // namespace devices
