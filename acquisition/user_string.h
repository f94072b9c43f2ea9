#pragma once
// The user-defined output string: the record items a survey point can send on the user-string
// port, and the editing of the item list ("0:3:5:") with the text the dialog shows for it.
#include <array>
#include <string>
#include <string_view>

namespace acquisition {

// The items in the order of their indices; FormatUserOutput sends them in this order.
inline constexpr std::array<std::string_view, 9> kUserOutputItems = {
    "测量点名", "时 间", "坐标x", "坐标y", "纬 度", "经 度", "水 深", "高程h", "椭球高"};

struct UserStringContent {
    std::string items;     // indices, each followed by ':'
    std::string separator; // the separator the text was built with
    std::string text;      // item names, each followed by the separator

    // Builds the text from a stored item list; unknown indices are left out of the text only.
    static UserStringContent FromItems(std::string_view items, std::string_view separator);
    // Appends an item; a separator changed since the last add first replaces the old one in the text.
    void Add(int index, std::string_view newSeparator);
    // Removes the last item and its separator.
    void RemoveLast();
    void Clear();
};

} // namespace acquisition
