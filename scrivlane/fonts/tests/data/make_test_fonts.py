#!/usr/bin/python3
"""Builds the small fonts the font tests read (run by hand; the outputs are kept in the tree).

vary_test.ttf: family "Vary Test", a variable font with weight and optical-size axes, three named
instances (two share the style "Bold") and a glyph "A" whose width follows the weight.
colr_test.ttf: family "Colr Test" with COLR version 1 paint trees (gradients, a transform, a clip
box, a self-reference, a glyph of more than 20,000 paint commands), a version 0 layered glyph and
a CPAL palette. colr_test.woff and colr_test.woff2 hold the same font packed as web fonts.
Needs Debian's python3-fonttools and python3-brotli.
"""
from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.otTables import PaintFormat


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def stops(*entries):
    return {"Extend": "pad", "ColorStop": [{"StopOffset": o, "PaletteIndex": i, "Alpha": a} for o, i, a in entries]}


order = [".notdef", "square", "bar", "gradient", "solid", "layered", "loop", "huge"]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({0x41: "square", 0x42: "bar", 0xE000: "gradient", 0xE001: "solid", 0xE002: "layered",
                      0xE003: "loop", 0xE004: "huge"})
empty = TTGlyphPen(None).glyph()
fb.setupGlyf({".notdef": empty, "square": rect(100, 0, 900, 800), "bar": rect(0, 300, 1000, 500),
              "gradient": empty, "solid": empty, "layered": empty, "loop": empty, "huge": empty})
fb.setupHorizontalMetrics({g: (1000, 0) for g in order})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Colr Test", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()

palette = [(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1.0), (0.0, 0.5, 0.0, 1.0)]
fb.font["CPAL"] = buildCPAL([palette])
square_fill = {"Format": PaintFormat.PaintGlyph, "Glyph": "bar",
               "Paint": {"Format": PaintFormat.PaintSolid, "PaletteIndex": 2, "Alpha": 1.0}}
colors = {
    "gradient": {"Format": PaintFormat.PaintColrLayers, "Layers": [
        {"Format": PaintFormat.PaintGlyph, "Glyph": "square",
         "Paint": {"Format": PaintFormat.PaintLinearGradient, "ColorLine": stops((1.0, 1, 1.0), (0.0, 0, 1.0)),
                   "x0": 100, "y0": 0, "x1": 900, "y1": 0, "x2": 100, "y2": 800}},
        {"Format": PaintFormat.PaintTranslate, "dx": 0, "dy": 100,
         "Paint": {"Format": PaintFormat.PaintGlyph, "Glyph": "bar",
                   "Paint": {"Format": PaintFormat.PaintRadialGradient,
                             "ColorLine": stops((0.0, 2, 0.5), (1.0, 0xFFFF, 1.0)),
                             "x0": 500, "y0": 400, "r0": 0, "x1": 500, "y1": 400, "r1": 500}}},
    ]},
    "solid": {"Format": PaintFormat.PaintGlyph, "Glyph": "square",
              "Paint": {"Format": PaintFormat.PaintSolid, "PaletteIndex": 0, "Alpha": 0.5}},
    "layered": [("square", 1), ("bar", 0xFFFF)],
    "loop": {"Format": PaintFormat.PaintColrGlyph, "Glyph": "loop"},
    "huge": {"Format": PaintFormat.PaintColrLayers, "Layers": [dict(square_fill) for _ in range(4001)]},
}
fb.font["COLR"] = buildCOLR(colors, glyphMap=fb.font.getReverseGlyphMap(),
                            clipBoxes={"gradient": (0, -100, 1000, 900)})
fb.save("colr_test.ttf")
for flavor in ("woff", "woff2"):
    font = TTFont("colr_test.ttf")
    font.flavor = flavor
    font.save(f"colr_test.{flavor}")

from fontTools.ttLib.tables.TupleVariation import TupleVariation

vary = FontBuilder(1000, isTTF=True)
vary.setupGlyphOrder([".notdef", "A"])
vary.setupCharacterMap({0x41: "A"})
vary.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "A": rect(100, 0, 500, 700)})
vary.setupHorizontalMetrics({".notdef": (600, 0), "A": (600, 100)})
vary.setupHorizontalHeader(ascent=800, descent=-200)
vary.setupNameTable({"familyName": "Vary Test", "styleName": "Regular"})
vary.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
vary.setupPost()
vary.setupFvar([("wght", 100, 400, 900, "Weight"), ("opsz", 8, 12, 72, "Optical size")],
               [{"location": {"wght": 400, "opsz": 12}, "stylename": "Regular"},
                {"location": {"wght": 700, "opsz": 12}, "stylename": "Bold"},
                {"location": {"wght": 700, "opsz": 72}, "stylename": "Bold"}])
# At full weight the right edge moves 300 units to the right (four points, then the phantom points).
vary.setupGvar({"A": [TupleVariation({"wght": (0, 1.0, 1.0)},
                                     [(0, 0), (0, 0), (300, 0), (300, 0), (0, 0), (300, 0), (0, 0), (0, 0)])]})
vary.save("vary_test.ttf")
