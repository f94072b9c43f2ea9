"""Reference answers of GEOS (through shapely) for the layout geometry.

Reads one case per line from the file named first and writes one answer per line to the second.
Points are given as the chart has them (x north, y east) and handed to shapely as (east, north),
so that shapely's left is the chart's left; answers are turned back to (north, east).
  I x1 y1 x2 y2 x3 y3 x4 y4       -> intersection point of the two segments, or "none"
  O d side n x0 y0 ... xn yn      -> mitred parallel offset (side L or R), vertices from the start
  A az spacing n x0 y0 ...        -> the pieces of the lines of normal coordinate cmax - i * spacing
                                     (i = 1, 2, ...; for azimuths in [0, pi) the chart's lines start
                                     there) inside the polygon: "c sx sy ex ey" per piece joined by
                                     ";", normal = (-sin az, cos az)
  W angle spacing n x0 y0 ...     -> the area layout's lines: the lines of direction angle (degrees
                                     from north) at umin + spacing/2, + spacing, ... below umax (u
                                     across the lines) inside the polygon, "sx sy ex ey" per piece
                                     joined by ";", in scan order, each piece in the lines' direction
  V spacing left right n x0 y0 ... -> the perpendicular layout's lines: on each segment at spacing,
                                     2 spacing, ... before its end, from the point left metres to
                                     its left to the point right metres to its right
"""
import math
import sys

from shapely.geometry import LineString, Polygon


def chart(coords):
    return [(n, e) for e, n in coords]


def points(v, n):
    return [(v[2 * i + 1], v[2 * i]) for i in range(n)]  # (east, north)


def answer(fields):
    kind = fields[0]
    if kind == "I":
        v = [float(f) for f in fields[1:]]
        a = LineString([(v[1], v[0]), (v[3], v[2])])
        b = LineString([(v[5], v[4]), (v[7], v[6])])
        p = a.intersection(b)
        if p.is_empty or p.geom_type != "Point":
            return "none"
        return f"{p.y!r} {p.x!r}"
    if kind == "O":
        d, side, n = float(fields[1]), fields[2], int(fields[3])
        v = [float(f) for f in fields[4:]]
        line = LineString(points(v, n))
        off = line.parallel_offset(d, "left" if side == "L" else "right", join_style=2, mitre_limit=1e12)
        coords = list(off.coords)
        # Some GEOS versions hand the right side back reversed: start where the line starts.
        (e0, n0), (e1, n1) = coords[0], coords[-1]
        if math.hypot(e1 - v[1], n1 - v[0]) < math.hypot(e0 - v[1], n0 - v[0]):
            coords.reverse()
        return " ".join(f"{x!r} {y!r}" for x, y in chart(coords))
    if kind == "A":
        az, spacing, n = float(fields[1]), float(fields[2]), int(fields[3])
        v = [float(f) for f in fields[4:]]
        ring = points(v, n)
        poly = Polygon(ring)
        # In (east, north): the chart's normal (-sin az, cos az) in (north, east).
        ne, nn = math.cos(az), -math.sin(az)
        ue, un = math.sin(az), math.cos(az)
        cs = [e * ne + nn_ * nn for e, nn_ in ring]
        lo, hi = min(cs), max(cs)
        along = [e * ue + nn_ * un for e, nn_ in ring]
        amin, amax = min(along) - 10.0, max(along) + 10.0
        pieces = []
        i = 1
        while hi - i * spacing >= lo:
            c = hi - i * spacing
            probe = LineString([(c * ne + amin * ue, c * nn + amin * un), (c * ne + amax * ue, c * nn + amax * un)])
            cut = poly.intersection(probe)
            parts = [cut] if cut.geom_type == "LineString" else list(getattr(cut, "geoms", []))
            for part in parts:
                if part.geom_type == "LineString" and not part.is_empty:
                    (e0, n0), (e1, n1) = part.coords[0], part.coords[-1]
                    pieces.append(f"{c!r} {n0!r} {e0!r} {n1!r} {e1!r}")
            i += 1
        return ";".join(pieces)
    if kind == "W":
        angle, spacing, n = float(fields[1]), float(fields[2]), int(fields[3])
        v = [float(f) for f in fields[4:]]
        ring = points(v, n)
        poly = Polygon(ring)
        # Direction of the lines and the normal, both (east, north).
        de, dn = math.sin(math.radians(angle)), math.cos(math.radians(angle))
        ne, nn = -dn, de  # the direction turned a right angle anticlockwise (towards the west)
        cs = [e * ne + n_ * nn for e, n_ in ring]
        along = [e * de + n_ * dn for e, n_ in ring]
        lo, hi = min(cs), max(cs)
        amin, amax = min(along) - 10.0, max(along) + 10.0
        pieces = []
        i = 0
        while lo + spacing / 2 + i * spacing < hi:
            c = lo + spacing / 2 + i * spacing
            probe = LineString([(c * ne + amin * de, c * nn + amin * dn), (c * ne + amax * de, c * nn + amax * dn)])
            cut = poly.intersection(probe)
            parts = [cut] if cut.geom_type == "LineString" else list(getattr(cut, "geoms", []))
            row = []
            for part in parts:
                if part.geom_type == "LineString" and not part.is_empty:
                    ends = sorted([part.coords[0], part.coords[-1]], key=lambda p: p[0] * de + p[1] * dn)
                    row.append(ends)
            row.sort(key=lambda ends: ends[0][0] * de + ends[0][1] * dn)
            for (e0, n0), (e1, n1) in row:
                pieces.append(f"{n0!r} {e0!r} {n1!r} {e1!r}")
            i += 1
        return ";".join(pieces)
    if kind == "V":
        spacing, left, right, n = float(fields[1]), float(fields[2]), float(fields[3]), int(fields[4])
        v = [float(f) for f in fields[5:]]
        pts = points(v, n)
        pieces = []
        for a, b in zip(pts, pts[1:]):
            seg = LineString([a, b])
            sides = []
            for d, side in ((left, "left"), (right, "right")):
                off = seg.parallel_offset(d, side) if d > 0 else seg
                coords = list(off.coords)
                if math.hypot(coords[0][0] - a[0], coords[0][1] - a[1]) > d + 1e-6:
                    coords.reverse()
                sides.append(LineString(coords))
            i = 1
            while i * spacing < seg.length:
                p, q = (s_.interpolate(i * spacing) for s_ in sides)
                pieces.append(f"{p.y!r} {p.x!r} {q.y!r} {q.x!r}")
                i += 1
        return ";".join(pieces)
    raise ValueError(kind)


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as out:
    for row in cases:
        out.write(answer(row.split()) + "\n")
