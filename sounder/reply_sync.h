#pragma once
// The read-back status of a settings dialog: after a query the dialog polls the sounder's reply
// flags on a timer; the title shows " - Querying" with one dot per unanswered tick, " - Syncro" when
// the replies came, or " - Acsyncro" after ten ticks without them.
//
// The dialogs drive it from their 200 ms timer; tests call Tick themselves.
#include <cstdint>
#include <string>

namespace sounder {

class ReplySync {
public:
    enum State { kQuerying, kSynced, kGaveUp };
    static constexpr int kMaxTicks = 10;
    static constexpr int kPeriodMs = 200;

    // Waits for all bits of `mask` in the device's reply flags.
    explicit ReplySync(std::uint32_t mask) : m_mask(mask) {}

    // A new query has been sent.
    void Start();
    // One timer tick with the device's reply flags now; the state after it. A reply seen on the
    // tenth tick still counts as synchronised.
    State Tick(std::uint32_t replyFlags);

    State state() const { return m_state; }
    bool running() const { return m_state == kQuerying; }
    const std::string& Suffix() const { return m_suffix; }
    int ticks() const { return m_ticks; }

private:
    std::uint32_t m_mask;
    State m_state = kGaveUp;
    std::string m_suffix;
    int m_ticks = 0;
};

} // namespace sounder
