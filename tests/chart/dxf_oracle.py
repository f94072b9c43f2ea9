#!/usr/bin/python3
"""ezdxf as the oracle of the chart's DXF import and export.

  dxf_oracle.py make <out.dxf>     writes an AutoCAD 2000 drawing with every kind the chart imports and
                                   prints, as JSON, what the chart's layer must hold after importing it
  dxf_oracle.py read <in.dxf>      reads a file the chart wrote (GBK) and prints its audit result and
                                   its model-space entities as JSON

Chart axes: x north = DXF Y, y east = DXF X; azimuth = 450 - DXF angle, reduced into (0, 360].
Colours are ACI numbers resolved through the layer (the chart maps them to its palette)."""
import json
import sys

import ezdxf


def azimuth(angle):
    a = 450.0 - angle
    while a > 360.0:
        a -= 360.0
    while a <= 0.0:
        a += 360.0
    return a


def aci(doc, e):
    c = e.dxf.get('color', 256)
    if c in (0, 256):
        c = abs(doc.layers.get(e.dxf.layer).dxf.color) if e.dxf.layer in doc.layers else 0
    return c


def flat(doc, entities, out):
    for e in entities:
        t = e.dxftype()
        if e.dxf.layer in doc.layers and doc.layers.get(e.dxf.layer).is_off():
            continue
        if t == 'INSERT':
            flat(doc, e.virtual_entities(), out)
        elif t == 'LINE':
            out['lines'].append([e.dxf.start.y, e.dxf.start.x, e.dxf.end.y, e.dxf.end.x, aci(doc, e)])
        elif t == 'POINT':
            out['points'].append([e.dxf.location.y, e.dxf.location.x])
        elif t in ('TEXT', 'MTEXT'):
            text = e.dxf.text if t == 'TEXT' else e.plain_text()
            rotation = e.dxf.get('rotation', 0.0)
            out['texts'].append([e.dxf.insert.y, e.dxf.insert.x, int(e.dxf.char_height * 6 if t == 'MTEXT'
                                 else e.dxf.height * 6), rotation, text, aci(doc, e),
                                 e.dxf.get('width', 0.0) if t == 'MTEXT' else 0.0])
        elif t in ('ARC', 'CIRCLE'):
            s, en = (0.0, 359.9) if t == 'CIRCLE' else (e.dxf.start_angle, e.dxf.end_angle)
            out['arcs'].append([e.dxf.center.y, e.dxf.center.x, e.dxf.radius, azimuth(en), azimuth(s), aci(doc, e)])
        elif t == 'LWPOLYLINE':
            pts = [[p[1], p[0]] for p in e.get_points('xy')]
            if e.closed:
                pts.append(pts[0])
            out['plines'].append([pts, aci(doc, e)])
        elif t == 'POLYLINE':
            pts = [[v.dxf.location.y, v.dxf.location.x] for v in e.vertices]
            if e.is_closed:
                pts.append(pts[0])
            out['plines'].append([pts, aci(doc, e)])
    return out


def make(path):
    doc = ezdxf.new('R2000')
    doc.encoding = 'cp936'
    doc.layers.add('RED', color=1)
    doc.layers.add('GREEN', color=3)
    doc.layers.add('HIDDEN', color=5).off()
    msp = doc.modelspace()

    b = doc.blocks.new('B', base_point=(0, 0))
    b.add_line((0, 0), (10, 0), dxfattribs={'layer': 'RED'})
    b.add_point((1, 2))
    b.add_lwpolyline([(0, 0), (3, 1), (4, 5)], dxfattribs={'color': 4})

    a = doc.blocks.new('A', base_point=(5, 5))
    a.add_line((5, 5), (5, 15), dxfattribs={'color': 2})
    a.add_blockref('B', (20, 0), dxfattribs={'xscale': 2, 'yscale': 3, 'rotation': 30})

    t = doc.blocks.new('T', base_point=(1, 1))
    t.add_text('块内文字', dxfattribs={'height': 2.5, 'rotation': 10, 'layer': 'GREEN'}).set_pos((3, 4))
    t.add_arc((2, 2), 7, 30, 120)

    msp.add_line((100, 200), (110, 205), dxfattribs={'layer': 'GREEN'})
    msp.add_line((1, 1), (2, 2), dxfattribs={'layer': 'GREEN', 'color': 5})
    msp.add_line((3, 3), (4, 4), dxfattribs={'layer': 'HIDDEN'})
    msp.add_circle((50, 60), 4, dxfattribs={'color': 30})
    msp.add_arc((0, 0), 10, 350, 10)
    msp.add_point((7.5, 8.25))
    msp.add_text('水深 12.3米', dxfattribs={'height': 1.5, 'rotation': 33}).set_pos((11, 12))
    msp.add_mtext('{\\fArial|b1;Depth 12.3}', dxfattribs={'char_height': 2, 'insert': (13, 14)})
    msp.add_mtext('plain {\\C1;red} more', dxfattribs={'char_height': 1, 'insert': (15, 16)})
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
    msp.add_polyline2d([(i, (i * 7) % 13) for i in range(120)])
    msp.add_spline(fit_points=[(0, 0), (1, 2), (3, 1), (5, 5)])
    msp.add_3dface([(0, 0), (4, 0), (4, 4), (0, 4)])
    # The outer scale uniform: a turned non-uniform insert inside a non-uniformly scaled one would be
    # sheared, which ezdxf's virtual INSERT cannot show.
    msp.add_blockref('A', (100, 200), dxfattribs={'xscale': 1.5, 'yscale': 1.5, 'rotation': 60})
    msp.add_blockref('B', (-50, -60), dxfattribs={'xscale': 0.5, 'yscale': 4, 'rotation': 200})
    msp.add_blockref('T', (50, 60), dxfattribs={'rotation': 45})
    msp.add_blockref('B', (0, 0))
    msp.add_blockref('B', (10, 0))

    psp = doc.layout('Layout1')
    psp.add_viewport(center=(10, 10), size=(20, 20), view_center_point=(0, 0), view_height=20)
    psp.add_line((0, 0), (99, 99))
    doc.saveas(path)

    expected = {'lines': [], 'points': [], 'texts': [], 'arcs': [], 'plines': []}
    # Entities ezdxf models differently from the chart, given as the chart reads them.
    skip = {'SPLINE', '3DFACE', 'POLYLINE'}
    flat(doc, [e for e in msp if e.dxftype() not in skip], expected)
    expected['spline_fit'] = [[p[1], p[0]] for p in msp.query('SPLINE')[0].fit_points]
    expected['polyline'] = [[v.dxf.location.y, v.dxf.location.x] for v in msp.query('POLYLINE')[0].vertices]
    expected['face'] = [[v[1], v[0]] for v in msp.query('3DFACE')[0].wcs_vertices()]
    return expected


def read(path):
    doc = ezdxf.readfile(path, encoding='gbk')
    auditor = doc.audit()
    out = flat(doc, doc.modelspace(), {'lines': [], 'points': [], 'texts': [], 'arcs': [], 'plines': []})
    out['errors'] = [str(e.message) for e in auditor.errors]
    out['fixes'] = [str(f.message) for f in auditor.fixes]
    out['layers'] = {l.dxf.name: l.dxf.color for l in doc.layers}
    out['entity_layers'] = sorted({e.dxf.layer for e in doc.modelspace()})
    out['count'] = len(doc.modelspace())
    out['codepage'] = doc.header.get('$DWGCODEPAGE', '')
    return out


if __name__ == '__main__':
    result = make(sys.argv[2]) if sys.argv[1] == 'make' else read(sys.argv[2])
    json.dump(result, sys.stdout, ensure_ascii=False)
