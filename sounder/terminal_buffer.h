#pragma once
// The received text of the serial terminal: raw bytes appended as they come, started again from
// empty when it grows beyond 10240 characters, left unchanged while paused. Control bytes that a
// text control cannot show (NUL among them) appear as visible symbols, so nothing behind them is
// lost. User-interface thread only.
#include <string>
#include <string_view>

namespace sounder {

class TerminalBuffer {
public:
    static constexpr std::size_t kMaxText = 10240;

    // False when paused (nothing taken).
    bool Append(std::string_view bytes);
    void Clear()
    {
        m_text.clear();
        m_size = 0;
    }
    void SetPaused(bool paused) { m_paused = paused; }
    bool Paused() const { return m_paused; }
    // The text (UTF-8); its length in bytes as appended.
    const std::string& Text() const { return m_text; }
    std::size_t Size() const { return m_size; }

private:
    std::string m_text;
    std::size_t m_size = 0;
    bool m_paused = false;
};

} // namespace sounder
