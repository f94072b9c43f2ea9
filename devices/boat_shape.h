#pragma once
// CBoatShape: the survey vessel in its own horizontal frame (metres, +Y to the bow, +X to
// starboard): outline segments, named anchor points and named equipment offset points with a
// height, and the text file that keeps them (the project's "Boat" file, or copies named *.shp).
//
// The file: CR LF lines in GBK, numbers "%.2f", fields separated by one space:
//   (empty line) "ARC x1 y1 x2 y2"... (empty line) "ANC x y name"... (empty line)
//   "OFFSET x y z name"...
// The reader also takes the count form (a first line holding a number N, then N lines "x y" of a
// closed outline). An item with a number that is not finite or beyond kMaxBoatMetres is left out
// (a count-form vertex too). Plain data without locking; each owner keeps its own instance.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// Larger than any hull; a vessel's outline and offsets lie within this many metres of its
// reference point.
inline constexpr double kMaxBoatMetres = 1000.0;

struct BoatDesignShape {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct BoatDesignPoint {
    std::string name; // UTF-8
    double x = 0.0, y = 0.0;
    double z = 0.0; // height, offset points only
};

struct PolyGonShape {
    std::vector<BoatDesignPoint> points;
};

struct BoatShapeItem {
    int kind = 0; // 0 none, 1 segment, 2 anchor, 3 offset, 11 segment start, 12 segment end
    BoatDesignShape segment;
    BoatDesignPoint point;
    int row = -1; // index in its list and row of its list page
};

// Names are one field of their line and are read back up to the first space, so a name that is to
// come back as it was holds no blank. Names are picked by other dialogs, so an empty one is allowed
// (it reads back empty) but a name with a space is refused where it is typed. So is a name with a
// character the GBK file cannot hold, which would come back as '?'.
inline constexpr const char* kBoatNameSpaceMessage = "名称中不能含有空格！";
inline constexpr const char* kBoatNameCharacterMessage = "名称中不能含有无法保存的字符(如表情符号)！";
// The message refusing a typed name, or nullptr when the name is kept as typed.
const char* BoatPointNameRefusal(std::string_view name);
inline bool IsBoatPointName(std::string_view name) { return BoatPointNameRefusal(name) == nullptr; }

class CBoatShape {
public:
    virtual ~CBoatShape() = default;

    // Replaces the content by the file's; a missing or unreadable file leaves the model as it was.
    void ReadShapeFile(std::filesystem::path path);
    // 1 when written, 0 when the file cannot be created.
    int WriteShapeFile(const std::filesystem::path& path) const;
    // The outline, anchors and offsets of other (polygons and the current item stay).
    CBoatShape& Copy(const CBoatShape& other);

    std::vector<BoatDesignShape> outline;
    std::vector<BoatDesignPoint> anchors;
    std::vector<BoatDesignPoint> offsets;
    std::vector<PolyGonShape> polygons;
    BoatShapeItem current;
};

} // namespace devices
