#pragma once
// The receiver page's engine: the model list (built-in rows, then the user rows of gps.def), the
// formats each model is read in, the editing of user models and their command lines, and the
// format code a chosen format name stands for. The page is a thin form over it.
//
// User models are stored by index in projects (built-in rows first), so a gps.def line that would
// read back as something else (an empty line ends a model, a line with "[" and "]" starts one) is
// refused before it is written: it would shift every later model's index.
#include "devices/device_tables.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The formats every user model is read in: GGA, GGK, GLL, RMC.
std::vector<int> UserModelFormats();

// The format code of a chosen format name: the first of the known names that occurs in it decides
// ("BESTPOSB" is looked for before "BESTPOS"); 0 when none does.
int FormatCodeOfName(std::string_view name);

// Why a command line (as stored, "HEX:" included) cannot go into gps.def; empty when it can.
std::string GpsDefCommandError(std::string_view line);
// Why a model name cannot; empty when it can.
std::string GpsDefNameError(std::string_view name);

class CGpsPageModel {
public:
    CGpsPageModel(const std::vector<GPSDevice>& builtin, std::filesystem::path deviceFolder);

    // Empties the user list and reads gps.def again; a missing file leaves it empty.
    void LoadUserModels();
    // Rewrites gps.def; false with `error` set when it could not be written.
    bool Save(std::string* error) const;

    int BuiltinCount() const { return static_cast<int>(m_builtin.size()); }
    int ModelCount() const { return BuiltinCount() + static_cast<int>(m_user.size()); }
    bool IsUserModel(int model) const { return model >= BuiltinCount() && model < ModelCount(); }
    const GPSDevice* Model(int model) const;
    std::vector<std::string> ModelNames() const;
    const std::vector<GPSDevice>& UserModels() const { return m_user; }

    std::vector<std::string> FormatNames(int model) const;
    // The list entry whose code is `code`; else 0 when the list is not empty, else -1.
    int FormatEntryOfCode(int model, int code) const;

    // The stored form of a typed command line: "HEX:" before it when typed as hexadecimal.
    static std::string StoredCommand(std::string_view typed, bool hex);
    // Command-line edits of a user model, in memory until Save. Each returns an error text (and
    // changes nothing) when the line is refused or the model is built-in.
    std::string AddCommand(int model, std::string_view typed, bool hex);
    std::string ReplaceCommand(int model, int line, std::string_view typed, bool hex);
    void RemoveCommand(int model, int line);

    // Appends a user model (saved at once); returns its index, or -1 with `error` set.
    int AddUserModel(std::string_view name, std::string* error);
    // Removes a user model (saved at once); returns the model shown after it (the one before).
    int RemoveUserModel(int model, std::string* error);

private:
    GPSDevice* userModel(int model);

    std::vector<GPSDevice> m_builtin;
    std::vector<GPSDevice> m_user;
    std::filesystem::path m_folder;
};
