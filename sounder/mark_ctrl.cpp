#include "sounder/mark_ctrl.h"

#include <cctype>
#include <cstdio>

namespace sounder {

MarkNumber& MarkNumber::instance()
{
    static MarkNumber number;
    return number;
}

std::string MarkNumber::Format() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%06u", m_prefix.c_str(), m_counter);
    return text;
}

void MarkNumber::SetFromName(const std::string& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    if (digits == name.size() || name.size() - digits > 10)
        return;
    const unsigned long long counter = std::stoull(name.substr(digits));
    if (counter > 0xFFFFFFFFull || digits > 8)
        return;
    m_prefix = name.substr(0, digits);
    m_counter = std::uint32_t(counter);
}

} // namespace sounder
