#pragma once
// printf-style texts held in the value itself: the live display's rows, the record columns, the fix
// marks and the message-log lines are formatted where they are used, and building one allocates
// nothing, so the per-fix work stays free of allocations. A text longer than kCapacity bytes is cut
// there.
#include <cstddef>
#include <string>
#include <string_view>

namespace acquisition {

class FormattedText;
FormattedText FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

class FormattedText {
public:
    static constexpr std::size_t kCapacity = 511;

    FormattedText() { m_chars[0] = '\0'; }

    // Adds printf-style text at the end, as far as it fits.
    void append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Keeps the first n bytes.
    void truncate(std::size_t n);

    std::string_view view() const { return {m_chars, m_size}; }
    operator std::string_view() const { return view(); }
    const char* c_str() const { return m_chars; }
    std::size_t size() const { return m_size; }

private:
    friend FormattedText FormatText(const char* format, ...);
    char m_chars[kCapacity + 1];
    std::size_t m_size = 0;
};

// The same as a string of its own, for a text that is kept.
template <class... Args>
std::string FormatString(const char* format, Args... args)
{
    return std::string(FormatText(format, args...).view());
}

} // namespace acquisition
