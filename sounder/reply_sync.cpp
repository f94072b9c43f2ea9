/*
 * Turns polled reply flags into a state and a title suffix: Start opens a query, and Tick tests
 * and counts until it ends.
 */
#include "sounder/reply_sync.h"

#include "sounder/string_table.h"

namespace sounder {

void ReplySync::Start()
{
    m_state = kQuerying;
    m_ticks = 0;
    m_suffix = LoadString(ids::Querying);
}

ReplySync::State ReplySync::Tick(std::uint32_t replyFlags)
{
    // Late flags change nothing until Start runs again.
    if (m_state != kQuerying)
        return m_state;
    if ((replyFlags & m_mask) == m_mask) {
        m_state = kSynced;
        m_suffix = LoadString(ids::Syncro);
        return m_state;
    }
    m_suffix += '.';
    if (++m_ticks >= kMaxTicks) {
        m_state = kGaveUp;
        m_suffix = LoadString(ids::Acsyncro);
    }
    return m_state;
}

} // namespace sounder
