"""Reference offsets of a vessel from a survey line, by GEOS (through shapely).

Reads one case per line from the file named first, "px py ax ay bx by" (x north, y east), and
writes to the second the distance from the point to the segment A-B, negative when the point lies
left of the direction from A to B.
"""
import sys

from shapely.geometry import LineString, Point


def answer(fields):
    px, py, ax, ay, bx, by = (float(f) for f in fields)
    distance = Point(px, py).distance(LineString([(ax, ay), (bx, by)]))
    # x is north and y east: a point right of the direction of travel has a positive cross product.
    right = (bx - ax) * (py - ay) - (by - ay) * (px - ax) > 0
    return repr(distance if right else -distance)


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as answers:
    for line in cases:
        if line.strip():
            answers.write(answer(line.split()) + "\n")
