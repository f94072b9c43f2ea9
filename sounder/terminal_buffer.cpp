#include "sounder/terminal_buffer.h"

namespace sounder {

bool TerminalBuffer::Append(std::string_view bytes)
{
    if (m_paused)
        return false;
    if (m_size > kMaxText) {
        m_text.clear();
        m_size = 0;
    }
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            m_text += "\xE2\x90\x80"; // the NUL symbol
        } else if (u < 0x20 && c != '\r' && c != '\n' && c != '\t') {
            // Control pictures U+2400 + code.
            m_text += "\xE2\x90";
            m_text += char(0x80 + u);
        } else if (u >= 0x80) {
            m_text += '?'; // the sounder speaks ASCII; other bytes are line noise
        } else {
            m_text += c;
        }
    }
    m_size += bytes.size();
    return true;
}

} // namespace sounder
