#pragma once
// A text of bounded length kept inside its owner, for the texts of the receiver state record.
//
// Decoding runs for every received line; texts that live in a fixed buffer need no allocation,
// keep the record trivially copyable, and a device can never make one longer than its buffer:
// whatever does not fit is cut off.
#include <array>
#include <cstddef>
#include <string_view>

namespace devices {

template <std::size_t Capacity>
class FixedText {
public:
    constexpr FixedText() = default;

    // Keeps the first Capacity bytes of text.
    void assign(std::string_view text)
    {
        m_size = text.size() < Capacity ? text.size() : Capacity;
        text.copy(m_chars.data(), m_size);
        m_chars[m_size] = '\0';
    }
    void clear() { assign({}); }

    std::string_view view() const { return {m_chars.data(), m_size}; }
    const char* c_str() const { return m_chars.data(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    static constexpr std::size_t capacity() { return Capacity; }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, Capacity + 1> m_chars{};
    std::size_t m_size = 0;
};

} // namespace devices
