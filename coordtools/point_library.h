#pragma once
// The project's point libraries and the point files they exchange with:
// - the plane library (.lib): "kind,name,x,y,h,code," per line; kind-1 points are kept in a set of
//   their own that is never listed, never cleared and written back first;
// - the plane export and import file (.dat): "name,code,y,x,h," (easting before northing);
// - the geodetic library (.blh): "name,B,L,H,code," with B, L packed dd.mmss texts kept as typed;
// - imports from survey record files (.org) and receiver point files (.RTK).
// Every reader stops at the first empty line. Files are GBK with CR LF on disk and are replaced
// whole (temporary file, then rename), so a failed save leaves the old library.
//
// The libraries are plain values owned by their dialog; nothing here blocks beyond the file access
// or keeps state between calls.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace coordtools {

// A named plane point, as pickers hand it to their callers.
struct XY {
    std::string name;
    double x = 0.0; // north, m
    double y = 0.0; // east, m
    double h = 0.0;
};

// One point of a library.
struct LibCoordinate {
    int kind = 0; // 1: member of the unlisted kind-1 set; anything else: an ordinary point
    std::string name;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string code;
};

// One candidate of a find dialog.
struct CoordinateFind : LibCoordinate {
    int row = 0;       // row of the point in the library list
    int matchPos = -1; // byte offset of the search text in the upper-cased name; -1 before a search
};

// One listed row of a library, as the user sees it (and as callers receive it).
struct PointRow {
    std::string name, code;
    std::string first, second, third; // plane: x, y, h; geodetic: B, L, H
};

// ---- plane library

struct PlaneLibrary {
    std::vector<LibCoordinate> kind1; // loaded and saved, never listed
    std::vector<LibCoordinate> kind0; // the listed points
};

enum class LibraryRead { Missing, Failed, Read };

// The library file of a project: the "Adjust" folder and the project file's name with its last
// three characters replaced by ext ("lib" or "blh").
std::filesystem::path LibraryPath(const std::filesystem::path& adjustFolder, const std::string& projectFileName,
                                  std::string_view ext);

// Replaces lib with the file's points.
LibraryRead ReadCoordLibrary(const std::filesystem::path& path, PlaneLibrary& lib);
// Writes kind-1 then ordinary points; false (errno set, old file kept) when it cannot.
bool SaveCoordLibrary(const std::filesystem::path& path, const PlaneLibrary& lib);

// The listed rows of the ordinary points (x, y, h "%.3f").
std::vector<PointRow> ListPlaneRows(const PlaneLibrary& lib);
// The point stored for a row's texts (numbers by the leading-number parse).
LibCoordinate PointFromRow(const PointRow& row, int kind);

// Export: one "name,code,y,x,h," line per row, texts as they stand.
bool ExportDatFile(const std::filesystem::path& path, const std::vector<PointRow>& rows);

enum class ImportLayout { Dat = 0, Record = 1 };
// The layout chosen by a path's last three characters, compared exactly; any other ending keeps
// the previous layout.
ImportLayout LayoutForPath(const std::filesystem::path& path, ImportLayout previous);
// Reads the rows of a .dat file or, for a record file, of its recorded points (mark "1"; the code
// "00000000"). Texts are kept as they stand in the file. False when the file cannot be read.
bool ReadPlaneImport(const std::filesystem::path& path, ImportLayout layout, std::vector<PointRow>& rows);

// ---- geodetic library

// Rows of the file in list order (name, code, B, L, H).
LibraryRead ReadBlhLibrary(const std::filesystem::path& path, std::vector<PointRow>& rows);
bool SaveBlhLibrary(const std::filesystem::path& path, const std::vector<PointRow>& rows);

enum class BlhImportKind { None, Record, Receiver };
// "org" gives record files, "RTK" receiver files, compared exactly; anything else imports nothing.
BlhImportKind BlhKindForPath(const std::filesystem::path& path);
// Appends the points of a record file (marked points, H = ellipsoidal height - antenna height) or
// of a receiver file (no "Rem " comment lines, H = field 4 - field 6). False when it cannot be read.
bool ReadBlhImport(const std::filesystem::path& path, BlhImportKind kind, std::vector<PointRow>& rows);

// ---- find

// Every row as a find candidate (numbers parsed from the texts).
std::vector<CoordinateFind> FindCandidates(const std::vector<PointRow>& rows);
// The candidates whose upper-cased name holds the upper-cased text, by match position and then row;
// every candidate in row order for an empty text. Only ASCII letters change case, so multibyte
// characters are compared as they stand.
std::vector<CoordinateFind> FindByName(const std::vector<CoordinateFind>& all, std::string_view text);

} // namespace coordtools
