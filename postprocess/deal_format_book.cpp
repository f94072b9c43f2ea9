/*
 * Keeps the user formats in memory and rewrites the whole file after each accepted command.
 * Callers pass format-box indexes, which UserFormat shifts past the built-in entries; Replace and
 * Remove use it as their guard. The dialog's item lists are edited purely as code strings, and
 * ItemCodesText derives the display text from them.
 */
#include "postprocess/deal_format_book.h"

#include <system_error>

namespace postprocess {

std::string ItemCodesText(std::string_view codes, std::string_view separator)
{
    std::vector<int> items;
    ParseItemCodes(codes, items); // the codes before a bad one
    std::string out;
    for (int item : items)
        (out += kDealItemTexts[std::size_t(item)]) += separator;
    return out;
}

std::string AppendItemCode(std::string_view codes, int item)
{
    return std::string(codes) + std::to_string(item) + ":";
}

std::string DropLastItemCode(std::string_view codes)
{
    if (codes.empty())
        return {};
    // The code string ends with ":"; the last item starts after the colon before that one.
    const std::size_t end = codes.back() == ':' ? codes.size() - 1 : codes.size();
    // For "0:7:" end is 3 and the colon at 1 is found, leaving "0:". For "7:" none is found and
    // the result is empty; a lone ":" gives a colon equal to end, so empty too.
    const std::size_t colon = codes.rfind(':', end == 0 ? 0 : end - 1);
    return colon == std::string_view::npos || colon >= end ? std::string() : std::string(codes.substr(0, colon + 1));
}

bool DealFormatBook::Load(std::vector<std::string>& messages)
{
    std::error_code ec;
    // A missing file is no failure: the list stays as it is.
    if (!std::filesystem::exists(m_file, ec))
        return true;
    if (!ReadFormatFile(m_file, m_list, messages)) {
        messages.emplace_back(text::kOpenFormatFileError);
        return false;
    }
    return true;
}

// The pointer leads into the list's vector, so a later Add, Remove or Load can leave it dangling.
const DealFormatFileStruct* DealFormatBook::UserFormat(int index) const
{
    const int k = index - kBuiltInFormatCount;
    return k >= 0 && k < int(m_list.formats.size()) ? &m_list.formats[std::size_t(k)] : nullptr;
}

bool DealFormatBook::Select(int index, std::string& error)
{
    if (index < 0 || index >= Count()) {
        error = std::string(text::kChooseFormatFirst);
        return false;
    }
    m_list.nSelected = index;
    return write(error);
}

bool DealFormatBook::Add(const DealFormatFileStruct& format, std::string& error)
{
    error = DealFormatProblem(format);
    if (!error.empty())
        return false;
    m_list.formats.push_back(format);
    // Count() already includes the new entry here: the first user format gets index 3.
    m_list.nSelected = Count() - 1;
    return write(error);
}

bool DealFormatBook::Replace(int index, const DealFormatFileStruct& format, std::string& error)
{
    if (!UserFormat(index)) {
        error = std::string(text::kNoEditBuiltIn);
        return false;
    }
    error = DealFormatProblem(format);
    if (!error.empty())
        return false;
    m_list.formats[std::size_t(index - kBuiltInFormatCount)] = format;
    return write(error);
}

bool DealFormatBook::Remove(int index, std::string& error)
{
    if (!UserFormat(index)) {
        error = std::string(text::kNoDeleteBuiltIn);
        return false;
    }
    m_list.formats.erase(m_list.formats.begin() + (index - kBuiltInFormatCount));
    // index is at least 3 here, so the lowest possible selection is 2, the last built-in entry.
    m_list.nSelected = index - 1;
    return write(error);
}

bool DealFormatBook::write(std::string& error) const { return WriteFormatFile(m_file, m_list, error); }

} // namespace postprocess
