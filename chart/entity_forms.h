#pragma once
// What the entity property dialogs show and compare: the texts of a line's azimuth and length,
// angles typed as packed degrees-minutes-seconds (dd.mmss), and the tests that decide whether an
// edit changed an entity (only then does the caller write it back and mark the drawing changed).
//
// Numbers typed into the dialogs are read the C library's way (platform/c_number.h): a text that is
// no number reads as 0.
#include <string>
#include <string_view>

#include "chart/survey_entities.h"

namespace chart {

// Azimuth from start to end as degrees, minutes and whole seconds; due north (an azimuth below
// 1e-6 radians) shows a full turn, 360°00'0".
std::string LineAzimuthText(const SurveyLine& line);
// Length from start to end, "%.3f".
std::string LineLengthText(const SurveyLine& line);

// A dd.mmss text as decimal degrees (90.3000 is 90.5).
double DmsTextToDegrees(std::string_view text);
// Decimal degrees as a dd.mmss text with 8 decimals (90.5 is "90.30000000").
std::string DegreesToDmsText(double degrees);

// "%.3f"
std::string Fixed3(double value);

// Whether an edit changed the entity, by the tolerances each dialog uses.
bool LineEdited(const SurveyLine& before, const SurveyLine& after);
bool PolylineEdited(const CDrawSurveyBasePLine& before, const CDrawSurveyBasePLine& after);
// Only name and pen: an existing arc's geometry is not edited.
bool ArcEdited(const SurveyArc& before, const SurveyArc& after);
bool TextEdited(const SurveyText& before, const SurveyText& after);
bool RefPointEdited(const RefPoint& before, const RefPoint& after);

// A name that the graphics files can store: their fields are comma-separated, so a comma is refused
// where a name is typed (texts and arc names are the last field of their line and may hold one).
bool NameFitsGraphicsFile(std::string_view name);

} // namespace chart
