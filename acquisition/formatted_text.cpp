/*
 * Formats printf-style text into the fixed array inside a FormattedText: formatInto reports the
 * bytes that landed, and m_size follows it, so the text stays terminated and within capacity.
 */
#include "acquisition/formatted_text.h"

#include <cstdarg>
#include <cstdio>

namespace acquisition {

namespace {

// The printf-style text into room bytes at `at` (room > 0), cut to fit; the bytes written.
std::size_t formatInto(char* at, std::size_t room, const char* format, va_list args)
{
    const int n = std::vsnprintf(at, room, format, args);
    if (n < 0) {
        at[0] = '\0';
        return 0;
    }
    // vsnprintf returns the uncut length: a 20-byte text in 12 bytes of room returns 20, though 11
    // were kept.
    return std::size_t(n) < room ? std::size_t(n) : room - 1;
}

} // namespace

void FormattedText::append(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_size += formatInto(m_chars + m_size, sizeof m_chars - m_size, format, args);
    va_end(args);
}

void FormattedText::truncate(std::size_t n)
{
    if (n < m_size) {
        m_size = n;
        m_chars[n] = '\0';
    }
}

FormattedText FormatText(const char* format, ...)
{
    FormattedText text;
    va_list args;
    va_start(args, format);
    text.m_size = formatInto(text.m_chars, sizeof text.m_chars, format, args);
    va_end(args);
    return text;
}

} // namespace acquisition
