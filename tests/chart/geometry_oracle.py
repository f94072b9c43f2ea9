"""Reference answers of GEOS (through shapely) for the chart's geometry routines.

Reads one case per line from the file named first and writes one answer per line to the second:
  T x1 y1 x2 y2 minx miny maxx maxy   -> 1 when the segment meets the box's interior, else 0
  C x1 y1 x2 y2 left top right bottom -> the ends of the clipped piece, or "none"
  D px py x1 y1 x2 y2                 -> distance to the segment, position of the projection along
                                         it, its length, and the foot of the projection
"""
import sys

from shapely.geometry import LineString, Point, box


def answer(fields):
    kind, v = fields[0], [float(f) for f in fields[1:]]
    if kind == "T":
        line = LineString([(v[0], v[1]), (v[2], v[3])])
        return "1" if line.relate(box(v[4], v[5], v[6], v[7]))[0] != "F" else "0"
    if kind == "C":
        line = LineString([(v[0], v[1]), (v[2], v[3])])
        piece = line.intersection(box(v[4], v[5], v[6], v[7]))
        if piece.is_empty or piece.geom_type != "LineString":
            return "none"
        (ax, ay), (bx, by) = piece.coords[0], piece.coords[-1]
        return f"{ax!r} {ay!r} {bx!r} {by!r}"
    if kind == "D":
        p, line = Point(v[0], v[1]), LineString([(v[2], v[3]), (v[4], v[5])])
        t = line.project(p)
        foot = line.interpolate(t)
        return f"{p.distance(line)!r} {t!r} {line.length!r} {foot.x!r} {foot.y!r}"
    raise ValueError(kind)


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as out:
    for row in cases:
        out.write(answer(row.split()) + "\n")
