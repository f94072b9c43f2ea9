/*
 * Keeps one list of receiver models for the page: the built-in rows first, then the user rows, so
 * a single index addresses both and the user row is found by subtracting the built-in count.
 * Lookups take any index and check it, while edits go through a helper that yields only user rows.
 * Command-line edits stay in memory until Save is called. Adding or removing a model saves at once
 * and undoes the change in memory when the file cannot be written.
 */
#include "devices/gps_page_model.h"

#include <array>
#include <utility>

namespace {

const char* const kNotWritten = "gps.def 无法写入: ";

// Either character alone counts, so a lone carriage return is refused as well as a full line end.
bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::vector<int> UserModelFormats()
{
    return {kFormatGga, kFormatGgk, kFormatGll, kFormatRmc};
}

int FormatCodeOfName(std::string_view name)
{
    // The order decides because names are matched as substrings: "BESTPOSB" also contains
    // "BESTPOS", so the longer name must stay ahead or it would get the wrong code.
    static const std::array<std::pair<const char*, int>, 10> kOrder{{
        {"GGA", kFormatGga},
        {"GGK", kFormatGgk},
        {"GLL", kFormatGll},
        {"RMC", kFormatRmc},
        {"NP", kFormatNp},
        {"BESTPOSB", kFormatBestposb},
        {"BESTPOS", kFormatBestpos},
        {"CMC二进制", kFormatCmcBinary},
        {"CSI", kFormatCsi},
        {"COMPASSBINARY", kFormatCompassBinary},
    }};
    for (const auto& [text, code] : kOrder)
        if (name.find(text) != std::string_view::npos)
            return code;
    // An unknown name gets the same code as "GGA", so a caller cannot tell the two apart.
    return kFormatGga;
}

std::string GpsDefCommandError(std::string_view line)
{
    if (line.empty())
        return "命令不能为空";
    if (hasLineBreak(line))
        return "命令不能包含换行";
    // Both brackets must be present, in either order: "a[1" passes, "]a[" is refused.
    if (line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos)
        return "命令不能同时包含\"[\"和\"]\"";
    return {};
}

std::string GpsDefNameError(std::string_view name)
{
    return hasLineBreak(name) ? "名称不能包含换行" : std::string();
}

CGpsPageModel::CGpsPageModel(const std::vector<GPSDevice>& builtin, std::filesystem::path deviceFolder)
    : m_builtin(builtin), m_folder(std::move(deviceFolder))
{
}

void CGpsPageModel::LoadUserModels()
{
    // Only the user rows are moved out of this temporary table. They replace m_user whole, so
    // unsaved command edits are lost and pointers to earlier user rows go stale.
    CDeviceTables tables;
    tables.LoadGpsDefFile(m_folder);
    m_user = std::move(tables.m_arrUserGpsDevice);
}

bool CGpsPageModel::Save(std::string* error) const
{
    if (CDeviceTables::WriteGpsDefFile(m_folder, m_user))
        return true;
    // The caller may pass null when it needs no text; on success the string is left as it was.
    if (error)
        *error = kNotWritten + (m_folder / CDeviceTables::kGpsDefFile).string();
    return false;
}

const GPSDevice* CGpsPageModel::Model(int model) const
{
    if (model < 0 || model >= ModelCount())
        return nullptr;
    // With 5 built-in rows, model 7 is m_user[2]. The pointer holds only until the list it points
    // into changes.
    return model < BuiltinCount() ? &m_builtin[model] : &m_user[model - BuiltinCount()];
}

// Gives null for built-in rows and for indexes outside the list alike, so every editing method
// needs just this one check.
GPSDevice* CGpsPageModel::userModel(int model)
{
    return IsUserModel(model) ? &m_user[model - BuiltinCount()] : nullptr;
}

std::vector<std::string> CGpsPageModel::ModelNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < ModelCount(); ++i)
        names.push_back(Model(i)->strName);
    return names;
}

// Entries keep the order of arrFormat, so a position here matches the one FormatEntryOfCode
// returns. An unknown model gives an empty list.
std::vector<std::string> CGpsPageModel::FormatNames(int model) const
{
    std::vector<std::string> names;
    if (const GPSDevice* m = Model(model))
        for (int code : m->arrFormat)
            names.push_back(GpsDataFormatName(code));
    return names;
}

int CGpsPageModel::FormatEntryOfCode(int model, int code) const
{
    const GPSDevice* m = Model(model);
    if (!m || m->arrFormat.empty())
        return -1;
    for (std::size_t i = 0; i < m->arrFormat.size(); ++i)
        if (m->arrFormat[i] == code)
            return static_cast<int>(i);
    // A code the model does not have falls back to its first format, so a non-empty list always
    // has an entry to select.
    return 0;
}

std::string CGpsPageModel::StoredCommand(std::string_view typed, bool hex)
{
    return hex ? "HEX:" + std::string(typed) : std::string(typed);
}

std::string CGpsPageModel::AddCommand(int model, std::string_view typed, bool hex)
{
    GPSDevice* m = userModel(model);
    if (!m)
        return "内置型号不能修改";
    // The check runs on the stored form, prefix included, because that is the text which reaches
    // the file.
    std::string line = StoredCommand(typed, hex);
    if (std::string error = GpsDefCommandError(line); !error.empty())
        return error;
    m->arrCommand.push_back(std::move(line));
    return {};
}

std::string CGpsPageModel::ReplaceCommand(int model, int line, std::string_view typed, bool hex)
{
    GPSDevice* m = userModel(model);
    if (!m)
        return "内置型号不能修改";
    // A line outside the list, such as -1, changes nothing and returns the same empty text as
    // success.
    if (line < 0 || line >= static_cast<int>(m->arrCommand.size()))
        return {};
    std::string text = StoredCommand(typed, hex);
    if (std::string error = GpsDefCommandError(text); !error.empty())
        return error;
    m->arrCommand[line] = std::move(text);
    return {};
}

void CGpsPageModel::RemoveCommand(int model, int line)
{
    GPSDevice* m = userModel(model);
    if (m && line >= 0 && line < static_cast<int>(m->arrCommand.size()))
        m->arrCommand.erase(m->arrCommand.begin() + line);
}

int CGpsPageModel::AddUserModel(std::string_view name, std::string* error)
{
    if (std::string why = GpsDefNameError(name); !why.empty()) {
        if (error)
            *error = why;
        return -1;
    }
    m_user.push_back(GPSDevice{std::string(name), {}, UserModelFormats()});
    // Save writes the whole user list, so pending command edits of other models reach the file
    // too. On failure the new row is taken off again, keeping memory and indexes as before.
    if (!Save(error)) {
        m_user.pop_back();
        return -1;
    }
    return ModelCount() - 1;
}

int CGpsPageModel::RemoveUserModel(int model, std::string* error)
{
    if (!IsUserModel(model))
        return model;
    // The copy allows a failed save to put the row back at its old position, so the models after
    // it keep their indexes.
    GPSDevice removed = m_user[model - BuiltinCount()];
    m_user.erase(m_user.begin() + (model - BuiltinCount()));
    if (!Save(error)) {
        m_user.insert(m_user.begin() + (model - BuiltinCount()), std::move(removed));
        return model;
    }
    // With 5 built-in rows, removing model 6 erases m_user[1] and returns 5. A refused or failed
    // removal returns the index it was given.
    return model - 1;
}
