#pragma once
// The chart's drawing entities: survey points, text notes, straight lines, polylines, circular
// arcs and reference points; one collection of each kind per layer (CLayer).
//
// World coordinates are the project grid in metres, x north and y east; azimuths are degrees
// clockwise from north. Colours are COLORREF values (0x00BBGGRR); pen styles 0 solid, 1 dash,
// 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 null. Texts are UTF-8.
//
// Threads: the user-interface thread and loader threads change the collections; the chart's render
// threads read them at the same time. Every collection but the survey points is a SharedArray
// (copy on write): a reader draws from a snapshot that no writer touches. The survey points, up to
// tens of millions appended one fix at a time, live in a SurveyPointStore under a reader-writer
// lock that readers take per batch. The screen fields of the records belong to whoever holds the
// copy (the editing code fills them in its own copy); the renderers keep positions of their own.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "chart/shared_array.h"
#include "project/gps_date.h"

namespace chart {

using ColorRef = std::uint32_t;

inline constexpr ColorRef kLabelGrey = 0x848484; // name labels of entities added in the chart

// A named plane point: x north, y east, z height.
struct XY {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const XY&) const = default;
};

enum SurveyPointKind : std::int32_t { kSurveyPoint = 0, kTrackPoint = 1 };

struct SurveyPoint {
    std::string name;
    std::int32_t year = 0, month = 0, day = 0;
    project::GpsTimeOfDay time; // its conversion flag is always 0 here
    float antennaHeight = 0.0f;
    double x = 0.0, y = 0.0;
    float h = 0.0f;
    std::string solution; // decides the colour
    float hrms = 0.0f, vrms = 0.0f, pdop = 0.0f, hdop = 0.0f, vdop = 0.0f;
    std::int32_t satellites = 0;
    std::string depth;
    std::int32_t screenX = 0, screenY = 0;
    std::int32_t kind = kSurveyPoint;
    std::int32_t onScreen = 1;
    ColorRef colour = 0;

    SurveyPoint() = default;
    // A copy is never local time: the flag is taken from the receiver time on each new point.
    SurveyPoint(const SurveyPoint& other);
    SurveyPoint& operator=(const SurveyPoint& other);
    SurveyPoint(SurveyPoint&&) noexcept = default;
    SurveyPoint& operator=(SurveyPoint&&) noexcept = default;
};

struct SurveyText {
    std::string font;
    double size = 0.0;
    std::int32_t style = 0; // non-zero: bold
    double rotation = 0.0;  // degrees, counter-clockwise
    ColorRef colour = 0;
    XY anchor;
    std::int32_t screenX = 0, screenY = 0;
    std::string text;
    std::int32_t onScreen = 1;
    bool operator==(const SurveyText&) const = default;
};

struct SurveyLine {
    std::string name;
    XY start, end; // a point's name is that of the reference point it was snapped to
    std::int32_t startScreenX = 0, startScreenY = 0, endScreenX = 0, endScreenY = 0;
    ColorRef penColour = 0;
    std::int32_t penWidth = 0;
    std::int32_t penStyle = 0;
    ColorRef labelColour = 0;
    std::int32_t onScreen = 1;
    bool operator==(const SurveyLine&) const = default;
};

// Runs clockwise (increasing azimuth) from the start azimuth to the end azimuth.
struct SurveyArc {
    ColorRef penColour = 0;
    std::int32_t penWidth = 0;
    std::int32_t penStyle = 0;
    XY centre;
    double startAzimuth = 0.0, endAzimuth = 0.0; // degrees
    double radius = 0.0;                          // metres
    std::string name;
    ColorRef labelColour = 0;
    std::int32_t centreScreenX = 0, centreScreenY = 0;
    double radiusPixels = 0.0;
    double midAzimuth = 0.0;
    XY startPoint, midPoint, endPoint;
    std::int32_t startScreenX = 0, startScreenY = 0, midScreenX = 0, midScreenY = 0, endScreenX = 0,
                 endScreenY = 0;
    std::int32_t byThreePoints = 0; // 1: the three points are given, 0: centre, radius, azimuths
    std::int32_t onScreen = 1;
    bool operator==(const SurveyArc&) const = default;
};

struct RefPoint {
    std::string code;
    XY point; // its name is the label and the snapping name
    std::int32_t screenX = 0, screenY = 0;
    double L = 0.0, B = 0.0, H = 0.0; // as entered by latitude and longitude
    std::int32_t latLon = 0;          // 1: plane position follows L, B, H
    std::int32_t onScreen = 0;
    bool operator==(const RefPoint&) const = default;
};

struct ScreenPoint {
    std::int32_t x = 0, y = 0;
};

class CDrawSurveyBasePLine {
public:
    CDrawSurveyBasePLine() = default;
    // The copy handed on by value: name, reserved values, label colour and vertices; the pen and
    // the screen data start as a new polyline's.
    CDrawSurveyBasePLine(const CDrawSurveyBasePLine& other);
    CDrawSurveyBasePLine& operator=(const CDrawSurveyBasePLine& other);
    CDrawSurveyBasePLine(CDrawSurveyBasePLine&&) noexcept = default;
    CDrawSurveyBasePLine& operator=(CDrawSurveyBasePLine&&) noexcept = default;
    virtual ~CDrawSurveyBasePLine() = default;

    void ClearVertices();

    ColorRef penColour = 0;
    std::int32_t penWidth = 0;
    std::int32_t penStyle = 0;
    std::int32_t reserved1 = 0, reserved2 = 0;
    ColorRef labelColour = kLabelGrey;
    std::int32_t onScreen = 1;
    std::string name;
    std::string secondText;
    std::vector<XY> vertices;
    std::vector<ScreenPoint> screenPoints;
};

// The next name after s: its digits, wherever they stand, read as one number plus one, written
// after the first (length - digit count) characters; s + "0" when s has no digit.
std::string IncrementName(std::string_view s);

// Centre and radius of the circle through three points; nullopt when they define none (collinear
// points, or two equal ones). x north, y east.
struct Circle {
    double cx = 0.0, cy = 0.0, radius = 0.0;
};
std::optional<Circle> CircumCircle(double x1, double y1, double x2, double y2, double x3, double y3);

// The colour a survey point is drawn in, from its solution text.
ColorRef QualityColour(std::string_view solution);

// ---- collections

// A point as the renderers read it: contiguous, small, in append order.
struct TrackVertex {
    double x = 0.0, y = 0.0;
    ColorRef colour = 0;
    std::int32_t kind = kSurveyPoint;
};

// World box of a run of consecutive points, and where its first and last survey point (kind 0)
// stand in it (-1: none), so that a reader can pass over a run that lies off its image.
struct PointChunk {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    std::int32_t firstSurvey = -1, lastSurvey = -1;
};

// The survey points of a layer, in blocks of kChunkSize: contiguous within a block, and an append
// never moves the points already stored (a day's track grows without a pause to copy it). Appends
// and removals take the lock exclusively; readers take it shared for one block at a time, so a
// removal waits at most one block and never frees what a reader holds. Generation() changes on
// every removal (appends keep it), so a reader can tell that points it drew may be gone.
class SurveyPointStore {
public:
    static constexpr std::size_t kChunkSize = 1024;

    SurveyPointStore();
    ~SurveyPointStore();
    void Append(SurveyPoint point);
    void Append(std::vector<SurveyPoint> batch);
    void RemoveAt(std::size_t index);
    void RemoveAll();
    std::size_t Count() const;
    std::uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }
    std::optional<SurveyPoint> At(std::size_t index) const;
    std::optional<SurveyPoint> Last() const;
    // The newest point of the kind before index (exclusive).
    std::optional<SurveyPoint> LastOfKindBefore(std::size_t index, std::int32_t kind) const;

    // Calls read(chunk box, vertices, points, count) under the shared lock for the chunk-th block;
    // returns count (0 past the end).
    template <class Read>
    std::size_t ReadChunk(std::size_t chunk, Read&& read) const
    {
        std::shared_lock lock(m_mutex);
        if (chunk >= m_blocks.size())
            return 0;
        const Block& b = *m_blocks[chunk];
        read(b.box, b.vertices.data(), b.points.data(), b.points.size());
        return b.points.size();
    }

    // Calls read(first, vertices, points, count) under the shared lock for the points
    // [first, first + count), count <= maxCount and within one block; returns count (0 past the end).
    template <class Read>
    std::size_t ReadBatch(std::size_t first, std::size_t maxCount, Read&& read) const
    {
        std::shared_lock lock(m_mutex);
        const std::size_t chunk = first / kChunkSize, offset = first % kChunkSize;
        if (chunk >= m_blocks.size() || offset >= m_blocks[chunk]->points.size())
            return 0;
        const Block& b = *m_blocks[chunk];
        const std::size_t count = std::min(maxCount, b.points.size() - offset);
        read(first, b.vertices.data() + offset, b.points.data() + offset, count);
        return count;
    }

private:
    struct Block {
        PointChunk box;
        std::vector<TrackVertex> vertices;
        std::vector<SurveyPoint> points;
    };

    void appendLocked(SurveyPoint&& point);
    const SurveyPoint* pointLocked(std::size_t index) const;

    mutable std::shared_mutex m_mutex;
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::size_t m_count = 0;
    std::atomic<std::uint64_t> m_generation{0};
};

class CDrawSurveyPoint {
public:
    virtual ~CDrawSurveyPoint() = default;
    void RemoveAll() { m_points.RemoveAll(); }

    std::atomic<int> m_bThinning{1};
    std::atomic<int> m_nThinCell{4}; // pixels
    std::atomic<int> m_bShown{1};
    std::atomic<int> m_bShowTrackPoints{1};
    std::atomic<int> m_bConnectPoints{0};
    SurveyPointStore m_points;
};

class CDrawSurveyText {
public:
    virtual ~CDrawSurveyText() = default;
    void RemoveAll() { m_texts.Clear(); }
    // Keeps the old scale for values below 0.0001.
    void SetScale(double scale);
    double Scale() const { return m_dTextScale.load(); }

    std::atomic<double> m_dTextScale{1.0};
    std::atomic<int> m_bShown{1};
    SharedArray<SurveyText> m_texts;
};

class CDrawSurveyLine {
public:
    virtual ~CDrawSurveyLine() = default;
    void RemoveAll() { m_lines.Clear(); }
    std::string NextName() const;

    std::atomic<int> m_bShown{1};
    SharedArray<SurveyLine> m_lines;
};

class CDrawSurveyPLine {
public:
    virtual ~CDrawSurveyPLine() = default;
    void RemoveAll() { m_plines.Clear(); }
    std::string NextName() const;

    std::atomic<int> m_bShown{1};
    // Shared pointers to immutable polylines: a change replaces the polyline object.
    SharedArray<std::shared_ptr<const CDrawSurveyBasePLine>> m_plines;
};

class CDrawSurveyArc {
public:
    virtual ~CDrawSurveyArc() = default;
    void RemoveAll() { m_arcs.Clear(); }
    // Fills in the half of the geometry that was not given. Three points that define no circle
    // keep the arc's previous centre, radius and azimuths (result false); nothing non-finite is
    // ever stored.
    static bool CompleteArc(SurveyArc& arc);

    std::atomic<int> m_bShown{1};
    SharedArray<SurveyArc> m_arcs;
};

class CDrawSurveyRefPoint {
public:
    virtual ~CDrawSurveyRefPoint() = default;
    void RemoveAll() { m_refPoints.Clear(); }
    std::string NextName() const;

    std::atomic<int> m_bShown{1};
    SharedArray<RefPoint> m_refPoints;
};

// One drawing layer. Draw order of its collections: texts, survey points, lines, polylines, arcs,
// reference points.
class CLayer {
public:
    void RemoveAll();
    void SetTextScale(double scale) { m_texts.SetScale(scale); }

    std::string m_strName;
    std::atomic<int> m_bVisible{1};
    std::atomic<int> m_nStyle1{0}, m_nStyle2{0};
    // Copied into the point collection before each draw (show track points, connect, thinning).
    std::atomic<int> m_bShowTrackPoints{1};
    std::atomic<int> m_bConnectPoints{0};
    std::atomic<int> m_bThinning{0};

    CDrawSurveyText m_texts;
    CDrawSurveyPoint m_points;
    CDrawSurveyLine m_lines;
    CDrawSurveyPLine m_plines;
    CDrawSurveyArc m_arcs;
    CDrawSurveyRefPoint m_refPoints;
};

} // namespace chart
