/*
 * Edits an item list such as "0:3:" together with the text of the names at those indices.
 * FromItems rebuilds the text from a stored list; Add and RemoveLast then change the ends of both
 * strings. The stored separator marks where each name stops.
 */
#include "acquisition/user_string.h"

#include "platform/c_number.h"

namespace acquisition {

namespace {

// The search resumes behind the inserted text, so changing "," to ", " does not match its own
// result again.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty pattern matches everywhere, and the loop would insert without end.
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

UserStringContent UserStringContent::FromItems(std::string_view items, std::string_view separator)
{
    UserStringContent c;
    c.separator = separator;
    c.items = items;
    std::size_t start = 0;
    while (start < items.size()) {
        std::size_t colon = items.find(':', start);
        if (colon == std::string_view::npos)
            colon = items.size();
        const long long index = platform::parseLeadingInt(items.substr(start, colon - start), 10);
        if (index >= 0 && index < static_cast<long long>(kUserOutputItems.size()))
            c.text += std::string(kUserOutputItems[static_cast<std::size_t>(index)]) + c.separator;
        start = colon + 1;
    }
    return c;
}

void UserStringContent::Add(int index, std::string_view newSeparator)
{
    if (index < 0 || index >= static_cast<int>(kUserOutputItems.size()))
        return;
    // RemoveLast searches for the current separator only, so the text already built must change
    // over before the append.
    if (newSeparator != separator) {
        replaceAll(text, separator, newSeparator);
        separator = newSeparator;
    }
    text += std::string(kUserOutputItems[static_cast<std::size_t>(index)]) + separator;
    items += std::to_string(index) + ":";
}

void UserStringContent::RemoveLast()
{
    // With ";" as separator, "A;B;" becomes "A;B" here, so that rfind next finds the separator
    // before B and leaves "A;".
    if (!separator.empty() && text.size() >= separator.size()
        && text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
        text.resize(text.size() - separator.size());
    const std::size_t previous = separator.empty() ? std::string::npos : text.rfind(separator);
    text.resize(previous == std::string::npos ? 0 : previous + separator.size());
    if (!items.empty() && items.back() == ':')
        items.pop_back();
    const std::size_t colon = items.rfind(':');
    items.resize(colon == std::string::npos ? 0 : colon + 1);
}

void UserStringContent::Clear()
{
    text.clear();
    items.clear();
}

} // namespace acquisition
