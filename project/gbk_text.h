#pragma once
// Cutting texts to a byte length without splitting a character, and trimming them.
#include <cstddef>
#include <string>
#include <string_view>

namespace project {

// The longest prefix of a GBK text of at most maxBytes bytes that ends on a character boundary.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);
// The same for a UTF-8 text.
std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);

// A UTF-8 text cut to at most maxBytes bytes of its GBK form, on a character boundary.
std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes);

// The text without leading and trailing white space (blanks, tabs, line breaks).
std::string_view TrimWhiteSpace(std::string_view text);

} // namespace project
