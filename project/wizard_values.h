#pragma once
// The rules by which the project wizard turns what its pages show into project settings and
// coordinate parameters, apart from the widgets that show them.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_settings.h"

namespace project {

// The code of a format text: the first rule that matches, in the order GGA, GGK, GLL, RMC, NP,
// BESTPOSB, BESTPOS, CMC binary, CSI, COMPASSBINARY; 0 when none does.
int GpsFormatCodeFromText(std::string_view text);

// The number after the first "COM" of a port text; none when the text holds no "COM".
std::optional<int> PortNumberFromText(std::string_view text);

// Projection types of the type list, in list order (types 0-5).
std::vector<std::string> ProjectionTypeNames();
// Whether the base-latitude field is used by projection type t (above 1).
inline bool UsesBaseLatitude(int t) { return t > 1; }
// The scale a projection type sets; types 2 and 5 keep the scale given, and the user may edit it.
double DefaultProjectionScale(int t, double current);
inline bool ScaleIsEditable(int t) { return t == 2 || t == 5; }

// The ellipsoid list item a stored datum name selects: the first item from item 1 on (item 0
// last) whose text begins with the name, without regard to case; item 0 when none does.
int FindEllipsoidItem(const std::vector<std::string>& items, std::string_view datumName);

// The recording rules of the second receiver are fixed by the wizard.
void SetFixedGps2Collection(DataSaveConfig& config);

// "2024-05-07  08:09:10", the form of the creation and modification times.
std::string WizardTimeText(std::time_t t);

} // namespace project
