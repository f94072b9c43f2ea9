#include "chart/dxf_import.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace chart {
namespace {

constexpr double kPi = 3.141592653589793;

double inTurn(double azimuth)
{
    azimuth = std::fmod(azimuth, 360.0);
    return azimuth <= 0.0 ? azimuth + 360.0 : azimuth;
}

class Placement {
public:
    Placement(const SurveyInsert& s, double baseNorth, double baseEast)
        : m_s(s), m_bn(baseNorth), m_be(baseEast), m_cos(std::cos(s.rotation * kPi / 180.0)),
          m_sin(std::sin(s.rotation * kPi / 180.0))
    {
    }

    void place(XY& p) const
    {
        const double dn = p.x - m_bn, de = p.y - m_be;
        p.x = m_s.north + dn * m_cos * m_s.scaleNorth + de * m_sin * m_s.scaleEast;
        p.y = m_s.east + de * m_cos * m_s.scaleEast - dn * m_sin * m_s.scaleNorth;
    }

    // Appends the block's entities, placed, to into; false when that would pass the limit.
    bool append(const DxfEntities& block, DxfEntities& into, std::size_t& placed) const
    {
        placed += block.Count();
        if (placed > kMaxPlacedEntities)
            return false;
        for (SurveyLine l : block.lines) {
            place(l.start), place(l.end);
            into.lines.push_back(std::move(l));
        }
        for (RefPoint p : block.points) {
            place(p.point);
            into.points.push_back(std::move(p));
        }
        for (SurveyText t : block.texts) {
            place(t.anchor);
            t.rotation += m_s.rotation;
            into.texts.push_back(std::move(t));
        }
        for (SurveyArc a : block.arcs) {
            place(a.centre), place(a.startPoint), place(a.midPoint), place(a.endPoint);
            a.startAzimuth = inTurn(a.startAzimuth - m_s.rotation);
            a.endAzimuth = inTurn(a.endAzimuth - m_s.rotation);
            a.midAzimuth = inTurn(a.midAzimuth - m_s.rotation);
            into.arcs.push_back(std::move(a));
        }
        for (const auto& source : block.plines) {
            auto p = std::make_shared<CDrawSurveyBasePLine>();
            p->penColour = source->penColour, p->penWidth = 1, p->penStyle = 0;
            p->vertices = source->vertices;
            for (XY& v : p->vertices)
                place(v);
            into.plines.push_back(std::move(p));
        }
        return true;
    }

private:
    const SurveyInsert& m_s;
    double m_bn, m_be, m_cos, m_sin;
};

void completeArcs(std::vector<SurveyArc>& arcs)
{
    for (SurveyArc& a : arcs)
        CDrawSurveyArc::CompleteArc(a);
}

// Blocks flattened once each (their insertions placed), found by name: the first of a name counts.
class Flattener {
public:
    explicit Flattener(CDxfReader& r) : m_r(r)
    {
        for (std::size_t i = 0; i < r.blocks.size(); ++i)
            m_byName.emplace(r.blocks[i].name, i); // keeps the first
    }

    bool place(const std::vector<SurveyInsert>& inserts, DxfEntities& into)
    {
        for (const SurveyInsert& s : inserts) {
            const auto found = m_byName.find(s.block);
            if (found == m_byName.end() || m_busy.count(found->second))
                continue; // a missing block, or one that would insert itself
            const DxfBlock* block = flattened(found->second);
            if (!block || !Placement(s, block->baseNorth, block->baseEast).append(*block, into, m_placed))
                return false;
        }
        return true;
    }

private:
    const DxfBlock* flattened(std::size_t index)
    {
        DxfBlock& b = m_r.blocks[index];
        if (m_done.count(index))
            return &b;
        m_busy.insert(index);
        completeArcs(b.arcs);
        const std::vector<SurveyInsert> inserts = std::move(b.inserts);
        b.inserts.clear();
        const bool ok = place(inserts, b);
        m_busy.erase(index);
        m_done.insert(index);
        return ok ? &b : nullptr;
    }

    CDxfReader& m_r;
    std::map<std::string, std::size_t> m_byName;
    std::set<std::size_t> m_busy, m_done;
    std::size_t m_placed = 0;
};

template <class T>
void moveAppend(std::vector<T>& to, std::vector<T>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

DxfImport FlattenDxf(CDxfReader& reader)
{
    DxfImport out;
    out.entities = std::move(reader.entities);
    reader.entities = {};
    completeArcs(out.entities.arcs);
    const std::vector<SurveyInsert> inserts = std::move(out.entities.inserts);
    out.entities.inserts.clear();
    if (!Flattener(reader).place(inserts, out.entities)) {
        out.entities = {};
        out.result = {DxfStatus::NotDxf, "DXF文件的块插入过多，导入失败!"};
    }
    reader.blocks.clear();
    return out;
}

DxfImport ImportDxfFile(const std::filesystem::path& path)
{
    CDxfReader reader;
    const DxfReadResult read = reader.ReadDxfFile(path);
    if (!read.ok())
        return {read, {}};
    DxfImport out = FlattenDxf(reader);
    if (out.result.ok())
        out.result = read;
    return out;
}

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
