#!/usr/bin/python3
"""Independent reference of the depth correction run, for the end-to-end test.

Rewrites the sampled records step by step as text, each changed number "%.3f", as the correction
run is defined: coordinate, depth, sounder and dynamic-draft corrections, then the tide (SciPy's
Akima in time, the textbook line and plane in space) or the record's own elevation, then the result
format. Reads the cases file given as argument (one JSON object a line), compares every case's
result files with what it expects, and prints one line per difference (nothing when all agree).
DXF results are read back with ezdxf and must pass its audit.
"""
import datetime
import json
import math
import os
import re
import sys

import numpy as np
from scipy.interpolate import Akima1DInterpolator

NUMBER = re.compile(r'\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?')
ITEM_FIELD = {0: 0, 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: 7, 8: 8, 9: 9, 10: 32, 11: 33, 13: 13, 14: 16,
              15: 11, 16: 12, 17: 14, 18: 15, 19: 10, 20: 20}


def atof(text):
    m = NUMBER.match(text)
    return float(m.group(0)) if m else 0.0


def f3(v):
    return '%.3f' % v


def lines_of(path):
    with open(path, 'rb') as f:
        data = f.read().decode('gbk')
    out = []
    for line in data.split('\n'):
        if line.endswith('\r'):
            line = line[:-1]
        if not line:
            break
        out.append(line)
    return out


def gps_seconds(date, time):
    y, mo, d = (int(p) for p in date.split('-'))
    parts = time.split(':') + ['0', '0']
    days = (datetime.date(y, mo, d) - datetime.date(1980, 1, 6)).days
    return days * 86400 + int(parts[0]) * 3600 + int(parts[1]) * 60 + float(parts[2])


def whole_gps_seconds(date, time):
    # The tide tables and the tide step count whole seconds.
    return math.trunc(gps_seconds(date, time))


class Table:
    def __init__(self, xs, ys):
        self.xs, self.ys = xs, ys
        self.f = Akima1DInterpolator(np.array(xs), np.array(ys)) if len(xs) >= 3 else None

    def __call__(self, t):
        if not self.xs:
            return 0.0
        if len(self.xs) == 1:
            return self.ys[0]
        if len(self.xs) == 2:
            (x0, x1), (y0, y1) = self.xs, self.ys
            return y0 + (y1 - y0) * (t - x0) / (x1 - x0)
        return float(self.f(t, extrapolate=True))


def correction_table(path):
    rows = [l.split(',') for l in lines_of(path)]
    return Table([atof(r[0]) for r in rows], [atof(r[1]) if len(r) > 1 else 0.0 for r in rows])


class Station:
    def __init__(self, path):
        lines = lines_of(path)
        head = lines[0].split(',')
        self.x, self.y = atof(head[0]), atof(head[1])
        rows = [l.split(',') for l in lines[1:]]
        self.table = Table([whole_gps_seconds(r[0], r[1]) for r in rows], [atof(r[2]) for r in rows])

    def covers(self, t):
        return bool(self.table.xs) and self.table.xs[0] <= t <= self.table.xs[-1]


def level_on_line(s1, s2, t, x, y):
    t1 = s1.table(t)
    if (s1.x, s1.y) == (s2.x, s2.y):
        return t1
    # Foot of the perpendicular from P on the line S1 S2, as a fraction of S1 S2.
    vx, vy = s2.x - s1.x, s2.y - s1.y
    u = ((x - s1.x) * vx + (y - s1.y) * vy) / (vx * vx + vy * vy)
    return t1 + u * (s2.table(t) - t1)


def level_in_plane(s1, s2, s3, t, x, y):
    same = lambda a, b: (a.x, a.y) == (b.x, b.y)
    if same(s1, s2) and same(s1, s3):
        return s1.table(t)
    if same(s1, s2):
        return level_on_line(s1, s3, t, x, y)
    if same(s3, s1):
        return level_on_line(s1, s2, t, x, y)
    if same(s2, s3):
        return level_on_line(s1, s3, t, x, y)
    p = [(s.x, s.y, s.table(t)) for s in (s1, s2, s3)]
    u = [p[1][k] - p[0][k] for k in range(3)]
    v = [p[2][k] - p[0][k] for k in range(3)]
    normal = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    d12, d13, d23 = (math.dist((a.x, a.y), (b.x, b.y)) for a, b in ((s1, s2), (s1, s3), (s2, s3)))
    if abs(normal[2]) <= 1e-6 * max(d12, d13, d23):  # on one line: the two farthest apart
        pair = max(((d12, 0, s1, s2), (d13, -1, s1, s3), (d23, -2, s2, s3)), key=lambda e: (e[0], e[1]))
        return level_on_line(pair[2], pair[3], t, x, y)
    return p[0][2] - (normal[0] * (x - p[0][0]) + normal[1] * (y - p[0][1])) / normal[2]


def water_level(stations, t, x, y):
    serving = [s for s in stations if s.covers(t)]
    if not serving:
        return None
    if len(stations) >= 4:
        dist = {id(s): math.hypot(s.x - x, s.y - y) for s in serving}
        serving = [s for s in serving if dist[id(s)] <= 200000.0] or serving
        if len(serving) > 3:
            serving = sorted(serving, key=lambda s: dist[id(s)])[:3]
    if len(serving) == 1:
        return serving[0].table(t)
    if len(serving) == 2:
        return level_on_line(serving[0], serving[1], t, x, y)
    return level_in_plane(*serving, t, x, y)


def corrected_records(case, adjust):
    source = case['source']
    lines = lines_of(source)
    sampling = bool(lines) and lines[0].startswith('sampling,')
    if sampling:
        lines = lines[1:]
    records = []
    for line in lines:
        f = (line.split(',') + [''] * 32)[:32]
        if f[25] != '1':
            continue
        if not sampling:
            f[20] = f[21]
        records.append(f)
    on = case['switches']  # sounder, speed, coord, depth, tide
    if on[2]:
        dx, dy, dh = (atof(v) for v in lines_of(os.path.join(adjust, 'corcoord.eor'))[0].split(',')[:3])
        for f in records:
            f[7], f[8], f[9] = f3(atof(f[7]) + dx), f3(atof(f[8]) + dy), f3(atof(f[9]) + dh)
    if on[3]:
        ds, dms = (atof(v) for v in lines_of(os.path.join(adjust, 'cordeep.eor'))[0].split(',')[:2])
        for f in records:
            f[20] = f3(atof(f[20]) * dms + ds)
    if on[0]:
        table = correction_table(os.path.join(adjust, 'corsounder.eor'))
        for f in records:
            f[20] = f3(atof(f[20]) + table(atof(f[20])))
    if on[1]:
        table = correction_table(os.path.join(adjust, 'corspeed.eor'))
        previous, knots = None, 0.0
        for f in records:
            x, y, t = atof(f[7]), atof(f[8]), gps_seconds(f[1], f[2])
            if previous and t > previous[2]:
                metres = math.sqrt((x - previous[0]) * (x - previous[0]) + (y - previous[1]) * (y - previous[1]))
                knots = metres / (t - previous[2]) * 3600.0 / 1852.0
            f[20] = f3(atof(f[20]) + table(knots))
            previous = (x, y, t)
    out = []
    stations = [Station(p) for p in case['stations']] if on[4] else None
    for f in records:
        if stations is not None:
            level = water_level(stations, whole_gps_seconds(f[1], f[2]), atof(f[7]), atof(f[8]))
            if level is None:
                continue
            e = level / 100.0 - atof(f[20])
        else:
            e = atof(f[9]) - atof(f[20])
        out.append(f + [f3(e), f3(case['datum'] - e)])
    return out


def read_formats(path):
    lines = lines_of(path)
    formats = []
    for line in lines[1:]:
        head, rest = line.split(':COORDSTART:')
        name, description, separator = head.split(':')[:3]
        pos, _, deep = rest.partition('DEEPSTART:')
        ext, codes = pos.split(':', 1)
        fmt = {'sep': separator, 'ext': ext, 'codes': [int(c) for c in codes.split(':') if c]}
        if deep:
            dext, dcodes = deep.split(':', 1)
            fmt['depth'] = (dext, [int(c) for c in dcodes.split(':') if c])
        formats.append(fmt)
    return formats


def user_lines(records, codes, sep, tide, first_number):
    out = []
    for k, f in enumerate(records):
        values = []
        for c in codes:
            if c in ITEM_FIELD:
                values.append(f[ITEM_FIELD[c]])
            elif c == 21:
                values.append('\r\n')
            elif c == 22:
                values.append(str(first_number + k))
            else:
                values.append(f3(atof(f[32]) + atof(f[20])) if tide else '')
        out.append(sep.join(values) + '\r\n')
    return ''.join(out)


def expected_files(case, records, formats):
    base = case['source'][:-3]
    folder, name = os.path.split(base + 'tmp')
    fmt = case['format']
    if fmt == 0:
        dat = lambda last: ''.join('%s,00000000,%s,%s,%s\r\n' % (f[0], f[8], f[7], f[last]) for f in records)
        return {os.path.join(folder, 'h_' + name[:-4] + '.dat'): dat(32),
                os.path.join(folder, 'd_' + name[:-4] + '.dat'): dat(33)}
    if fmt == 1:
        text = ''.join('%s,%4s,%15.3f,%15.3f,%10.3f,%10.3f,%10.3f,%10.3f\r\n' % (
            f[0], ' ', atof(f[8]), atof(f[7]), atof(f[33]), atof(f[32]), atof(f[20]), atof(f[32]) + atof(f[20]))
            for f in records)
        first = records[0] if records else [''] * 3
        text += 'TRACK\r\n%s,%s,\r\n' % (first[1], first[2])
        text += ''.join('%s,%s,%s,%s,%s,%s,,,%s\r\n' % (f[0], f[2], f[7], f[8], f[13], f[16], f[9]) for f in records)
        return {base + 'ssd': text}
    if fmt == 2:
        return {base + 'dxf': None}
    user = formats[fmt - 3]
    tide = bool(case['switches'][4])
    files = {base + user['ext']: user_lines(records, user['codes'], user['sep'], tide, 1)}
    if 'depth' in user:
        files[base + user['depth'][0]] = user_lines(records, user['depth'][1], user['sep'], tide, len(records) + 1)
    return files


def check_dxf(path, records, case, problems):
    import ezdxf
    doc = ezdxf.readfile(path, encoding='gbk')
    auditor = doc.audit()
    if auditor.has_errors:
        problems.append('%s: ezdxf audit: %s' % (path, [str(e.message) for e in auditor.errors]))
    points = [e for e in doc.modelspace() if e.dxftype() == 'POINT']
    texts = [e for e in doc.modelspace() if e.dxftype() == 'TEXT']
    if len(points) != len(records) or len(texts) != len(records):
        problems.append('%s: %d points, %d texts for %d records' % (path, len(points), len(texts), len(records)))
        return
    for f, p, t in zip(records, points, texts):
        east, north, bottom = atof(f[8]), atof(f[7]), atof(f[32])
        want = (float(f3(east)), float(f3(north)), float(f3(bottom)))
        if tuple(p.dxf.location) != want:
            problems.append('%s: point %s at %s, expected %s' % (path, f[0], tuple(p.dxf.location), want))
        label = '%.2f' % bottom if case['label'] else f[0].strip()
        where = (float('%.4f' % east), float('%.4f' % north))
        if t.dxf.text != label or tuple(t.dxf.insert)[:2] != where or abs(t.dxf.height - case['size'] / 6) > 1e-6:
            problems.append('%s: text %r at %s, expected %r at %s' % (path, t.dxf.text, tuple(t.dxf.insert), label, where))


def main():
    problems = []
    with open(sys.argv[1]) as f:
        cases = [json.loads(l) for l in f if l.strip()]
    for case in cases:
        formats = read_formats(case['formats'])
        records = corrected_records(case, case['adjust'])
        for path, text in expected_files(case, records, formats).items():
            if not os.path.exists(path):
                problems.append('%s: %s missing' % (case['name'], path))
            elif text is None:
                check_dxf(path, records, case, problems)
            else:
                with open(path, 'rb') as f:
                    got = f.read()
                want = text.encode('gbk')
                if got != want:
                    gl, wl = got.split(b'\r\n'), want.split(b'\r\n')
                    k = next((i for i, (a, b) in enumerate(zip(gl, wl)) if a != b), min(len(gl), len(wl)))
                    problems.append('%s: %s line %d: got %r expected %r' % (
                        case['name'], os.path.basename(path), k + 1, gl[k] if k < len(gl) else None,
                        wl[k] if k < len(wl) else None))
        print('records %s %d' % (case['name'], len(records)))
    for p in problems:
        print('PROBLEM ' + p)


main()
