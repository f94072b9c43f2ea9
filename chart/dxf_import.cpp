/*
 * Turns what CDxfReader has read into flat entities and adds them to a layer. FlattenDxf moves the
 * entities out of the reader, completes their arcs and lets Flattener work through the insertions:
 * blocks are flattened innermost first, and Placement copies a flat block's entities, transformed,
 * into whatever inserted it. The reader's blocks are changed on the way and dropped afterwards, so
 * one reading can be flattened only once. AppendDxf is a separate step, so a failed or cancelled
 * import has not touched the layer.
 */
#include "chart/dxf_import.h"

#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>
#include "platform/angles.h"

namespace chart {
namespace {

using platform::kPi;

// Reduces an azimuth into (0, 360], the range DxfAzimuth gives: -30 becomes 330, and 0, 360 and
// 720 all become 360. fmod keeps the sign of its argument, hence the turn added to zero and below.
double inTurn(double azimuth)
{
    azimuth = std::fmod(azimuth, 360.0);
    return azimuth <= 0.0 ? azimuth + 360.0 : azimuth;
}

// One insertion's transform, with sine and cosine worked out once for all its points. It refers to
// the insertion and does not copy it, so it must not outlive it.
class Placement {
public:
    Placement(const SurveyInsert& s, double baseNorth, double baseEast)
        : m_s(s), m_bn(baseNorth), m_be(baseEast), m_cos(std::cos(s.rotation * kPi / 180.0)),
          m_sin(std::sin(s.rotation * kPi / 180.0))
    {
    }

    // Appends the block's entities, placed, to into; an entity placed beyond reach is refused.
    void append(const DxfEntities& block, DxfEntities& into, DxfRefusals& refused) const
    {
        // Stops at the first point out of reach, so an entity is counted once however many of its
        // points are off. The report names the block and the kind, as in "INSERT A LINE".
        const auto keep = [&](const char* what, std::initializer_list<const XY*> points) {
            for (const XY* p : points) {
                if (!InDxfReach(*p)) {
                    refused.Add(std::string("INSERT ") + m_s.block + " " + what);
                    return false;
                }
            }
            return true;
        };
        for (SurveyLine l : block.lines) {
            place(l.start), place(l.end);
            if (keep("LINE", {&l.start, &l.end}))
                into.lines.push_back(std::move(l));
        }
        for (RefPoint p : block.points) {
            place(p.point);
            if (keep("POINT", {&p.point}))
                into.points.push_back(std::move(p));
        }
        for (SurveyText t : block.texts) {
            place(t.anchor);
            t.rotation += m_s.rotation;
            if (keep("TEXT", {&t.anchor}))
                into.texts.push_back(std::move(t));
        }
        for (SurveyArc a : block.arcs) {
            place(a.centre), place(a.startPoint), place(a.midPoint), place(a.endPoint);
            // Azimuths run clockwise and the rotation counter-clockwise: at rotation 90 an arc end
            // at azimuth 90 (east) goes to 0, kept as 360 (north). Points and azimuths must turn
            // together, or the arc would contradict itself.
            a.startAzimuth = inTurn(a.startAzimuth - m_s.rotation);
            a.endAzimuth = inTurn(a.endAzimuth - m_s.rotation);
            a.midAzimuth = inTurn(a.midAzimuth - m_s.rotation);
            if (keep("ARC", {&a.centre, &a.startPoint, &a.midPoint, &a.endPoint}))
                into.arcs.push_back(std::move(a));
        }
        for (const auto& source : block.plines) {
            // A new polyline for each insertion: the block's own must stay unplaced for the next
            // one. Colour and vertices are carried over, the name is not.
            auto p = std::make_shared<CDrawSurveyBasePLine>();
            p->penColour = source->penColour, p->penWidth = 1, p->penStyle = 0;
            p->vertices = source->vertices;
            bool inReach = true;
            // Once inReach is false keep is no longer asked, so a polyline with many bad vertices
            // is refused once.
            for (XY& v : p->vertices)
                place(v), inReach = inReach && keep("POLYLINE", {&v});
            if (inReach)
                into.plines.push_back(std::move(p));
        }
    }

private:
    void place(XY& p) const
    {
        // With rotation 90, scales 1, base 0, 0 and insertion point north 100, east 200, a point
        // 10 east of the base has dn 0 and de 10 and lands at north 110, east 200. Both
        // differences are taken before p is overwritten, since each result needs both.
        const double dn = p.x - m_bn, de = p.y - m_be;
        p.x = m_s.north + dn * m_cos * m_s.scaleNorth + de * m_sin * m_s.scaleEast;
        p.y = m_s.east + de * m_cos * m_s.scaleEast - dn * m_sin * m_s.scaleNorth;
    }

    const SurveyInsert& m_s;
    double m_bn, m_be, m_cos, m_sin;
};

// What placing entities costs: one item for each entity and one for each polyline vertex, and the
// bytes of their records with the texts and names they hold.
struct Weight {
    std::size_t items = 0, bytes = 0;

    Weight& operator+=(const Weight& w)
    {
        items += w.items, bytes += w.bytes;
        return *this;
    }
    bool tooLarge() const { return items > kMaxPlacedEntities || bytes > kMaxPlacedBytes; }
};

std::size_t Bytes(const XY& p)
{
    return sizeof p + p.name.size();
}

// The weight of a block's own entities. Insertions are taken off the count, as pass adds the
// weight of what they place. A polyline of 50 vertices counts 51 items.
Weight PlacedWeight(const DxfEntities& e)
{
    Weight w{e.Count() - e.inserts.size(), 0};
    for (const SurveyLine& l : e.lines)
        w.bytes += sizeof l + l.name.size() + l.start.name.size() + l.end.name.size();
    for (const RefPoint& p : e.points)
        w.bytes += sizeof p + p.code.size() + p.point.name.size();
    for (const SurveyText& t : e.texts)
        w.bytes += sizeof t + t.font.size() + t.text.size() + t.anchor.name.size();
    for (const SurveyArc& a : e.arcs)
        w.bytes += sizeof a + a.name.size();
    constexpr std::size_t kSharedBlock = 2 * sizeof(void*) + sizeof(long); // the shared pointer's count
    for (const auto& p : e.plines) {
        w.items += p->vertices.size();
        w.bytes += sizeof *p + kSharedBlock + p->name.size() + p->secondText.size();
        for (const XY& v : p->vertices)
            w.bytes += Bytes(v);
    }
    return w;
}

void completeArcs(std::vector<SurveyArc>& arcs)
{
    for (SurveyArc& a : arcs)
        CDrawSurveyArc::CompleteArc(a);
}

enum class Expansion { Done, TooMany, TooLarge, Cancelled };

// Blocks flattened once each (their insertions placed), found by name: the first of a name counts.
// The blocks under way are a stack of frames on the heap: a chain of nested blocks as deep as the
// file likes costs no thread stack. An insertion of a block that is under way (a block that
// contains itself, directly or through others) is passed over. A first pass only counts what the
// second would place, so a file past the bound is refused before anything is placed.
class Flattener {
public:
    Flattener(CDxfReader& r, const ImportProgress* progress, DxfRefusals& refused)
        : m_r(r), m_progress(progress), m_refused(refused)
    {
        for (std::size_t i = 0; i < r.blocks.size(); ++i)
            m_byName.emplace(r.blocks[i].name, i); // keeps the first
    }

    // The counting pass changes neither the blocks nor into, so the placing pass meets the same
    // weights and stays within the bound. An entity refused while placing does not lower a weight.
    Expansion place(const std::vector<SurveyInsert>& inserts, DxfEntities& into)
    {
        const Expansion counted = pass(inserts, into, Pass::Count);
        return counted == Expansion::Done ? pass(inserts, into, Pass::Place) : counted;
    }

private:
    enum class State : unsigned char { Untouched, UnderWay, Done };
    enum class Pass { Count, Place };
    struct Frame {
        std::optional<std::size_t> block; // none: the ENTITIES section
        const std::vector<SurveyInsert>* inserts;
        std::size_t next;
        DxfEntities* into;
    };

    // Walks the insertions depth first, with one frame for each list under way. A block met
    // Untouched gets its own frame first; when it is Done, its weight covers everything placed in
    // it.
    Expansion pass(const std::vector<SurveyInsert>& inserts, DxfEntities& into, Pass mode)
    {
        m_state.assign(m_r.blocks.size(), State::Untouched);
        m_weight.assign(m_r.blocks.size(), Weight{});
        Weight placed;
        std::vector<Frame> stack{{std::nullopt, &inserts, 0, &into}};
        while (!stack.empty()) {
            if (m_progress && m_progress->Cancelled())
                return Expansion::Cancelled;
            // Not to be used after a frame is pushed: the vector may move its frames.
            Frame& f = stack.back();
            if (f.next == f.inserts->size()) {
                if (f.block)
                    finish(*f.block, mode);
                stack.pop_back();
                continue;
            }
            const SurveyInsert& s = (*f.inserts)[f.next];
            const auto found = m_byName.find(s.block);
            if (found == m_byName.end() || m_state[found->second] == State::UnderWay) {
                ++f.next; // a missing block, or one that would insert itself
                continue;
            }
            const std::size_t k = found->second;
            if (m_state[k] == State::Untouched) {
                // next stays where it is, so the same insertion is looked at again when the block
                // is Done.
                stack.push_back(start(k, mode)); // placed once it is flat
                continue;
            }
            // placed sums every placement, into blocks as well as into the drawing. Block A with
            // 1000 lines, inserted 10 times by B, costs 10,000; B inserted 10 times costs another
            // 100,000, so 110,000 in all. The test stands before append, so nothing past the bound
            // is built.
            if ((placed += m_weight[k]).tooLarge())
                return placed.items > kMaxPlacedEntities ? Expansion::TooMany : Expansion::TooLarge;
            if (f.block)
                m_weight[*f.block] += m_weight[k];
            // Source and target differ here: a block UnderWay was passed over above, so append
            // never walks a vector it is adding to.
            if (mode == Pass::Place)
                Placement(s, m_r.blocks[k].baseNorth, m_r.blocks[k].baseEast).append(m_r.blocks[k], *f.into, m_refused);
            ++f.next;
        }
        return Expansion::Done;
    }

    Frame start(std::size_t index, Pass mode)
    {
        DxfBlock& b = m_r.blocks[index];
        m_state[index] = State::UnderWay;
        m_weight[index] = PlacedWeight(b);
        // Placing moves an arc's start and end points and tests their reach, but the reader does
        // not set them, so they are completed before the block is first placed.
        if (mode == Pass::Place)
            completeArcs(b.arcs);
        return {index, &b.inserts, 0, &b};
    }

    void finish(std::size_t index, Pass mode)
    {
        m_state[index] = State::Done;
        if (mode == Pass::Place)
            m_r.blocks[index].inserts.clear(); // flat now: nothing to place twice
    }

    CDxfReader& m_r;
    const ImportProgress* m_progress;
    DxfRefusals& m_refused;
    std::map<std::string, std::size_t> m_byName;
    std::vector<State> m_state;
    std::vector<Weight> m_weight; // what placing a flat block costs
};

template <class T>
void moveAppend(std::vector<T>& to, std::vector<T>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

DxfImport FlattenDxf(CDxfReader& reader, const ImportProgress* progress)
{
    DxfImport out;
    out.refused = std::exchange(reader.refused, {});
    out.entities = std::exchange(reader.entities, {});
    completeArcs(out.entities.arcs);
    // Taken out before placing: place walks this list while it adds to out.entities, and the
    // result must hold no insertions.
    const std::vector<SurveyInsert> inserts = std::exchange(out.entities.inserts, {});
    const Expansion expansion = Flattener(reader, progress, out.refused).place(inserts, out.entities);
    reader.blocks.clear();
    if (expansion == Expansion::Done)
        return out;
    if (expansion == Expansion::Cancelled)
        return {{DxfStatus::Cancelled, kDxfCancelledText}, {}, {}};
    if (expansion == Expansion::TooMany)
        return {{DxfStatus::TooLarge, "DXF文件的块插入展开后超过" + std::to_string(kMaxPlacedEntities / 10000) +
                                          "万个图元，导入失败，图形未改变!"},
                {},
                {}};
    return {{DxfStatus::TooLarge, "DXF文件的块插入展开后所需内存超过" + std::to_string(kMaxPlacedBytes >> 20) +
                                      "MB，导入失败，图形未改变!"},
            {},
            {}};
}

DxfImport ImportDxfFile(const std::filesystem::path& path, ImportProgress* progress)
{
    CDxfReader reader;
    const DxfReadResult read = reader.ReadDxfFile(path, progress);
    if (!read.ok())
        return {read, {}, {}};
    DxfImport out = FlattenDxf(reader, progress);
    // Success passes on the reader's message; a failed expansion keeps its own.
    if (out.result.ok())
        out.result = read;
    return out;
}

DxfImport ImportDxfFileOnWorker(const std::filesystem::path& path, ImportProgress* progress) noexcept
{
    // bad_alloc is a std::exception, so its handler stands first. When a handler builds its
    // message, the reader and the partly built import have already been destroyed and their memory
    // is free again.
    try {
        return ImportDxfFile(path, progress);
    } catch (const std::bad_alloc&) {
        return {{DxfStatus::Failed, "DXF文件所需内存超出本机可用内存，导入失败，图形未改变!"}, {}, {}};
    } catch (const std::exception& e) {
        return {{DxfStatus::Failed, std::string("导入DXF文件出错（") + e.what() + "），图形未改变!"}, {}, {}};
    } catch (...) {
        return {{DxfStatus::Failed, kDxfFailedText}, {}, {}};
    }
}

// Takes the entities by value so that they can be moved out. A kind with nothing in it is not
// modified, so nothing is published for it. Polylines move pointer by pointer, without copying
// their vertices.
void AppendDxf(CLayer& layer, DxfEntities e)
{
    auto append = [](auto& shared, auto& items) {
        if (!items.empty())
            shared.Modify([&](auto& target) { moveAppend(target, items); });
    };
    append(layer.m_lines.m_lines, e.lines);
    append(layer.m_refPoints.m_refPoints, e.points);
    append(layer.m_texts.m_texts, e.texts);
    append(layer.m_arcs.m_arcs, e.arcs);
    if (!e.plines.empty()) {
        layer.m_plines.m_plines.Modify([&](auto& target) {
            for (auto& p : e.plines)
                target.push_back(std::move(p));
        });
    }
}

} // namespace chart
