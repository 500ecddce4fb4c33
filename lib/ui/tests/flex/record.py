#!/usr/bin/env python3
"""Records the expected boxes of the flex layout cases from Chromium.

Each case is a tree of boxes styled with CSS properties. Every box is a flex
container with border-box sizing and relative positioning (what our elements
are); a text leaf is a run of fixed-size "glyphs" that wraps like words, drawn
in the browser as a wrapping row of fixed boxes. The script writes
cases.json beside itself: the cases plus each box's border box relative to the
case's root, in depth-first order. The layout test reads that file and needs
no browser.

Usage: python3 lib/ui/tests/flex/record.py   (needs Debian's `chromium`)
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def box(style=None, *children):
    return {"style": style or {}, "children": list(children)}


def text(words, w=10, h=16, style=None):
    return {"style": style or {}, "text": {"words": words, "w": w, "h": h}, "children": []}


def fixed(w, h, extra=None):
    s = {"width": f"{w}px", "height": f"{h}px"}
    s.update(extra or {})
    return box(s)


CASES = [
    ("grow shares free space by factor",
     box({"width": "300px", "height": "100px"},
         fixed(50, 20, {"flex-grow": "1"}), fixed(50, 20, {"flex-grow": "2"}), fixed(50, 20))),
    ("shrink weighs by factor times basis",
     box({"width": "200px", "height": "50px"},
         fixed(150, 20, {"flex-shrink": "1"}), fixed(150, 20, {"flex-shrink": "3"}))),
    ("basis px, zero percent and auto",
     box({"width": "400px", "height": "40px"},
         box({"flex-basis": "100px", "flex-grow": "1"}),
         box({"flex-basis": "0%", "flex-grow": "1"}),
         box({"width": "50px", "flex-grow": "1"}))),
    ("flex 1 1 0 percent in a fixed column",
     box({"flex-direction": "column", "width": "100px", "height": "300px"},
         fixed(100, 40, {"flex-shrink": "0"}),
         box({"flex-grow": "1", "flex-shrink": "1", "flex-basis": "0%"}),
         box({"flex-grow": "2", "flex-shrink": "1", "flex-basis": "0%"}))),
    ("max width stops growth and the rest is shared",
     box({"width": "500px", "height": "30px"},
         box({"flex-grow": "1", "max-width": "100px"}), box({"flex-grow": "1"}), box({"flex-grow": "1"}))),
    ("min width stops shrinking",
     box({"width": "100px", "height": "30px"},
         fixed(100, 10, {"min-width": "80px"}), fixed(100, 10))),
    ("wrap with row and column gaps",
     box({"width": "250px", "height": "200px", "flex-wrap": "wrap", "column-gap": "10px", "row-gap": "5px",
          "align-content": "flex-start"},
         *[fixed(80, 30) for _ in range(6)])),
    ("wrap with stretched lines",
     box({"width": "200px", "height": "200px", "flex-wrap": "wrap", "gap": "10px"},
         fixed(90, 30), box({"width": "90px"}), fixed(150, 20), box({"width": "40px", "min-height": "10px"}))),
    ("wrap with centred lines",
     box({"width": "200px", "height": "120px", "flex-wrap": "wrap", "align-content": "center"},
         fixed(120, 20), fixed(120, 30), fixed(50, 10))),
    ("column with gaps and space between",
     box({"flex-direction": "column", "width": "100px", "height": "200px", "justify-content": "space-between",
          "row-gap": "4px"},
         fixed(50, 20), fixed(60, 30), fixed(70, 40))),
    ("min width zero lets text shrink under its longest word",
     box({"width": "100px"},
         text(3, w=60, style={"flex-grow": "1", "min-width": "0"}), fixed(50, 10, {"flex-shrink": "0"}))),
    ("automatic minimum keeps text at its longest word",
     box({"width": "100px"},
         text(3, w=60, style={"flex-grow": "1"}), fixed(50, 10, {"flex-shrink": "0"}))),
    ("text wraps when it shrinks",
     box({"width": "200px"}, text(30, style={"flex-grow": "1", "min-width": "0"}), fixed(40, 40))),
    ("auto margin pushes to the end",
     box({"width": "300px", "height": "50px"}, fixed(50, 20), fixed(50, 20, {"margin-left": "auto"}), fixed(30, 20))),
    ("auto margins centre in a column",
     box({"flex-direction": "column", "width": "300px", "height": "100px"},
         fixed(100, 20, {"margin-left": "auto", "margin-right": "auto"}),
         fixed(50, 20, {"margin-top": "auto", "margin-left": "auto"}))),
    ("negative margins overlap",
     box({"width": "300px", "height": "60px", "align-items": "flex-start"},
         fixed(100, 30), fixed(100, 30, {"margin-left": "-20px"}),
         fixed(40, 30, {"margin-top": "-10px", "margin-left": "-4px"}))),
    ("absolute with percentage insets",
     box({"width": "400px", "height": "200px", "padding": "10px", "border-width": "5px"},
         fixed(40, 40),
         fixed(50, 20, {"position": "absolute", "left": "25%", "top": "10%"}),
         box({"position": "absolute", "right": "10px", "bottom": "0px", "width": "30%", "height": "15px"}),
         box({"position": "absolute", "left": "0px", "right": "0px", "top": "-4px", "height": "10px"}),
         fixed(10, 10, {"position": "absolute", "top": "-4px", "right": "-6px"}))),
    ("overflow hidden keeps its size and its content overflows",
     box({"flex-direction": "column", "width": "120px", "height": "100px", "overflow": "hidden"},
         fixed(100, 80, {"flex-shrink": "0"}), fixed(100, 80, {"flex-shrink": "0"}))),
    ("overflow hidden item may shrink to nothing",
     box({"width": "100px", "height": "40px"},
         box({"overflow": "hidden", "flex-grow": "1"}, fixed(200, 20)), fixed(60, 20, {"flex-shrink": "0"}))),
    ("nested text leaves in a message row",
     box({"flex-direction": "column", "width": "300px", "padding": "8px"},
         box({"gap": "8px", "align-items": "flex-start"},
             fixed(40, 40, {"flex-shrink": "0"}),
             box({"flex-direction": "column", "flex-grow": "1", "min-width": "0", "row-gap": "2px"},
                 box({"gap": "6px", "align-items": "center"}, text(5, w=8, h=14), text(2, w=6, h=12)),
                 text(40, w=9, h=18))),
         box({"gap": "8px"}, fixed(40, 40, {"flex-shrink": "0"}), text(3, style={"flex-grow": "1"})))),
    ("align items start, centre, end and stretch",
     box({"width": "200px", "height": "100px"},
         fixed(20, 20, {"align-self": "flex-start"}), fixed(20, 20, {"align-self": "center"}),
         fixed(20, 20, {"align-self": "flex-end"}), box({"width": "20px"}))),
    ("justify centre, end, around and evenly",
     box({"flex-direction": "column", "width": "300px"},
         box({"height": "20px", "justify-content": "center"}, fixed(50, 10), fixed(50, 10)),
         box({"height": "20px", "justify-content": "flex-end"}, fixed(50, 10), fixed(50, 10)),
         box({"height": "20px", "justify-content": "space-around"}, fixed(50, 10), fixed(50, 10)),
         box({"height": "20px", "justify-content": "space-evenly"}, fixed(50, 10), fixed(50, 10)))),
    ("percentage sizes with padding and borders",
     box({"width": "400px", "height": "200px", "padding": "20px", "border-width": "2px"},
         box({"width": "50%", "height": "50%", "padding": "5px"}, box({"width": "100%", "height": "100%"})),
         box({"width": "25%", "border-width": "3px"}))),
    ("centred column with fitted text",
     box({"flex-direction": "column", "width": "200px", "align-items": "center"},
         text(4, w=10), text(40, w=10), fixed(30, 10))),
    ("min and max heights in a column",
     box({"flex-direction": "column", "width": "100px", "height": "300px"},
         box({"flex-grow": "1", "max-height": "50px"}), box({"min-height": "120px", "flex-shrink": "1"}),
         box({"flex-grow": "1"}))),
    ("hidden children take no space",
     box({"width": "200px", "height": "20px", "gap": "10px"},
         fixed(50, 10), fixed(50, 10, {"display": "none"}), fixed(50, 10))),
    ("stretched row inside a column shares its width",
     box({"flex-direction": "column", "width": "320px", "height": "90px", "padding": "5px"},
         box({"gap": "10px", "flex-grow": "1"},
             box({"flex-grow": "1", "flex-basis": "0%"}), box({"flex-grow": "3", "flex-basis": "0%"})))),
]


# Hand cases, one or more per fault class found against the browser.
CASES += [
    ("shrinking weighs the inner base size of padded items",
     box({"width": "200px", "height": "40px"},
         fixed(150, 20, {"padding-left": "50px"}), fixed(150, 20))),
    ("shrinking weighs the inner base size of bordered columns",
     box({"flex-direction": "column", "width": "50px", "height": "100px"},
         fixed(40, 100, {"border-width": "20px"}), fixed(40, 60))),
    ("padding and border floor the size siblings are placed by",
     box({"width": "100px", "height": "40px"},
         fixed(20, 20, {"padding": "30px", "flex-shrink": "1"}), fixed(50, 20), fixed(50, 20))),
    ("padding floor under a max size in a column",
     box({"flex-direction": "column", "width": "100px", "height": "200px"},
         box({"max-height": "10px", "padding": "12px"}), fixed(30, 30), box({"flex-grow": "1", "max-height": "4px", "border-width": "5px"}))),
    ("padding floor on a stretched cross size",
     box({"width": "100px", "height": "10px", "align-items": "stretch"},
         box({"width": "20px", "padding": "8px"}), box({"width": "20px", "padding-top": "15px"}))),
    ("absolute static position follows justify and align",
     box({"width": "200px", "height": "100px", "justify-content": "center", "align-items": "center"},
         fixed(40, 20, {"position": "absolute"}),
         fixed(40, 20, {"position": "absolute", "align-self": "flex-end"}),
         fixed(40, 20, {"position": "absolute", "top": "5px"}))),
    ("absolute static position in a column at the end",
     box({"flex-direction": "column", "width": "200px", "height": "100px", "justify-content": "flex-end",
          "align-items": "flex-end", "padding": "10px"},
         fixed(40, 20, {"position": "absolute"}), fixed(30, 30))),
    ("absolute min and max apply to given and inset sizes",
     box({"width": "300px", "height": "200px"},
         fixed(200, 50, {"position": "absolute", "max-width": "100px", "min-height": "70px"}),
         box({"position": "absolute", "left": "0px", "right": "0px", "top": "0px", "bottom": "0px", "max-width": "50px",
              "max-height": "30%"}),
         box({"position": "absolute", "left": "10px", "width": "10px", "min-width": "40px", "top": "100px", "height": "5px"}))),
    ("absolute auto margins centre and push",
     box({"width": "300px", "height": "200px"},
         fixed(50, 40, {"position": "absolute", "left": "0px", "right": "0px", "top": "0px", "bottom": "0px",
                        "margin": "auto"}),
         fixed(50, 40, {"position": "absolute", "left": "0px", "right": "0px", "top": "0px", "margin-left": "auto"}),
         fixed(50, 40, {"position": "absolute", "top": "0px", "bottom": "0px", "margin-top": "auto",
                        "margin-bottom": "auto", "left": "10px"}))),
    ("percentage height in a content-sized column is auto",
     box({"width": "200px"},
         box({"flex-direction": "column", "width": "100px"},
             box({"height": "50%"}, fixed(20, 30)), fixed(20, 40), box({"max-height": "10%"}, fixed(20, 25))))),
    ("percentage height in a content-sized row is auto",
     box({"flex-direction": "column", "width": "200px", "align-items": "flex-start"},
         box({"width": "150px"}, box({"height": "100%", "width": "30px"}, fixed(10, 10)), fixed(30, 50)))),
    ("shrink to fit keeps the longest word",
     box({"width": "100px", "height": "100px"},
         box({"position": "absolute", "right": "0px", "top": "0px"}, text(2, w=150)),
         box({"position": "absolute", "left": "60px", "top": "40px"}, text(5, w=30)))),
    ("wrapping row in an auto width box keeps the room",
     box({"flex-direction": "column", "width": "200px", "align-items": "flex-start"},
         box({"flex-wrap": "wrap"}, fixed(80, 20), fixed(80, 20), fixed(80, 20)))),
    ("intrinsic width of a row sums content not bases",
     box({"flex-direction": "column", "width": "400px", "align-items": "flex-start"},
         box({}, box({"flex": "1 1 0%"}, text(3, w=20)), box({"flex-basis": "10px"}, text(2, w=25)),
             box({"flex-basis": "80px", "flex-shrink": "0"}, fixed(30, 10))))),
    ("intrinsic width of columns and wrapped columns",
     box({"flex-direction": "column", "width": "400px", "align-items": "flex-start"},
         box({"flex-direction": "column"}, fixed(60, 10), box({"margin-left": "15px"}, fixed(50, 10))),
         box({"flex-direction": "column", "flex-wrap": "wrap", "height": "50px"},
             fixed(60, 20), fixed(40, 20), fixed(70, 20)))),
    ("space around and evenly fall back to start on overflow",
     box({"flex-direction": "column", "width": "100px"},
         box({"height": "20px", "justify-content": "space-around"}, fixed(80, 10, {"flex-shrink": "0"}),
             fixed(80, 10, {"flex-shrink": "0"})),
         box({"height": "20px", "justify-content": "space-evenly"}, fixed(80, 10, {"flex-shrink": "0"}),
             fixed(80, 10, {"flex-shrink": "0"})),
         box({"height": "20px", "justify-content": "space-between"}, fixed(80, 10, {"flex-shrink": "0"}),
             fixed(80, 10, {"flex-shrink": "0"})),
         box({"height": "30px", "flex-direction": "column", "justify-content": "space-around"},
             fixed(10, 20, {"flex-shrink": "0"}), fixed(10, 20, {"flex-shrink": "0"})))),
    ("relative offsets move a box without moving its siblings",
     box({"width": "300px", "height": "100px", "padding": "10px"},
         fixed(50, 20, {"top": "10px", "left": "5px"}), fixed(50, 20, {"right": "15px", "bottom": "4px"}),
         fixed(50, 20, {"left": "10%", "top": "-3px"}), fixed(50, 20, {"left": "4px", "right": "100px"}))),
]


def random_cases(seed, count):
    """Layouts mixing the properties our elements use, from a fixed seed."""
    import random
    rnd = random.Random(seed)

    def length(options):
        return rnd.choice(options)

    def sometimes(p):
        return rnd.random() * 1.8 < p

    def item_style(depth, parent_row):
        # Each box draws a few properties, as real ones have.
        s = {}
        if sometimes(0.5):
            s["flex-grow"] = str(rnd.choice([0, 1, 2, 3]))
        if sometimes(0.4):
            s["flex-shrink"] = str(rnd.choice([0, 1, 2]))
        if sometimes(0.3):
            s["flex-basis"] = length(["0%", "0px", "20px", "50px", "auto", "30%"])
        if sometimes(0.45):
            s["width"] = length(["20px", "40px", "75px", "120px", "50%", "100%", "auto"])
        if sometimes(0.45):
            s["height"] = length(["10px", "24px", "40px", "60px", "50%", "100%", "auto"])
        if sometimes(0.2):
            s["min-width"] = length(["0", "10px", "30px", "60px", "25%"])
        if sometimes(0.2):
            s["max-width"] = length(["20px", "50px", "90px", "40%"])
        if sometimes(0.15):
            s["min-height"] = length(["0", "12px", "30px", "50%"])
        if sometimes(0.15):
            s["max-height"] = length(["10px", "35px", "70px", "30%"])
        if sometimes(0.25):
            s["padding"] = length(["2px", "5px", "12px"])
        elif sometimes(0.15):
            s[rnd.choice(["padding-left", "padding-top", "padding-right", "padding-bottom"])] = length(["4px", "9px", "20px"])
        if sometimes(0.2):
            s["border-width"] = length(["1px", "2px", "6px"])
        if sometimes(0.3):
            side = rnd.choice(["margin-left", "margin-right", "margin-top", "margin-bottom", "margin"])
            s[side] = length(["4px", "10px", "-6px", "-15px", "auto", "5%"])
        if sometimes(0.2):
            s["align-self"] = rnd.choice(["flex-start", "center", "flex-end", "stretch"])
        if sometimes(0.1):
            s["overflow"] = "hidden"
        r = rnd.random() * 1.8
        if r < 0.12:
            s["position"] = "absolute"
            for side in rnd.sample(["left", "right", "top", "bottom"], rnd.randint(0, 3)):
                s[side] = length(["0px", "5px", "-4px", "20px", "10%", "50%"])
        elif r < 0.2:
            for side in rnd.sample(["left", "right", "top", "bottom"], rnd.randint(1, 2)):
                s[side] = length(["3px", "-5px", "12px", "10%"])
        elif r < 0.23:
            s["display"] = "none"
        return s

    def container_style(s):
        if rnd.random() < 0.45:
            s["flex-direction"] = "column"
        if rnd.random() < 0.3:
            s["flex-wrap"] = "wrap"
        if rnd.random() < 0.3:
            s["justify-content"] = rnd.choice(["flex-start", "center", "flex-end", "space-between", "space-around",
                                               "space-evenly"])
        if rnd.random() < 0.3:
            s["align-items"] = rnd.choice(["flex-start", "center", "flex-end", "stretch"])
        if s.get("flex-wrap") and rnd.random() < 0.4:
            s["align-content"] = rnd.choice(["flex-start", "center", "flex-end", "space-between", "stretch"])
        if rnd.random() < 0.3:
            s["gap"] = length(["3px", "8px", "5%"])
        elif rnd.random() < 0.2:
            s[rnd.choice(["row-gap", "column-gap"])] = length(["2px", "10px"])
        return s

    def node(depth, parent_row):
        s = item_style(depth, parent_row)
        if depth >= 2 or rnd.random() < 0.3:
            if rnd.random() < 0.35:
                t = {k: v for k, v in s.items() if k.startswith(("flex", "margin", "align-self", "min-width", "display"))}
                return text(rnd.randint(1, 9), w=rnd.choice([6, 10, 14, 25]), h=rnd.choice([10, 16]), style=t)
            s.setdefault("width", length(["15px", "30px", "45px"]))
            s.setdefault("height", length(["10px", "20px", "35px"]))
            return box(s)
        container_style(s)
        row = s.get("flex-direction") != "column"
        return box(s, *[node(depth + 1, row) for _ in range(rnd.randint(1, 4))])

    out = []
    for i in range(count):
        root = container_style({"width": rnd.choice(["150px", "240px", "320px"])})
        if rnd.random() < 0.6:
            root["height"] = rnd.choice(["80px", "150px", "260px"])
        if rnd.random() < 0.2:
            root["padding"] = "7px"
        row = root.get("flex-direction") != "column"
        tree = box(root, *[node(1, row) for _ in range(rnd.randint(1, 5))])
        out.append((f"random {seed}-{i}", tree))
    return out


CASES += random_cases(20261217, 400)


def html_of(node, path):
    style = dict(node["style"])
    css = ";".join(f"{k}:{v}" for k, v in style.items())
    inner = ""
    if "text" in node:
        t = node["text"]
        glyph = f'<i style="flex:none;width:{t["w"]}px;height:{t["h"]}px"></i>'
        inner = glyph * t["words"]
        css = "flex-wrap:wrap;align-content:flex-start;" + css
    else:
        inner = "".join(html_of(c, f"{path}.{i}") for i, c in enumerate(node["children"]))
    return f'<div data-p="{path}" style="{css}">{inner}</div>'


def page():
    roots = "".join(f'<section id="c{i}">{html_of(tree, "r")}</section>' for i, (_, tree) in enumerate(CASES))
    return f"""<!doctype html><html><head><style>
body {{ margin: 0; }} section {{ display: block; margin: 0 0 40px 0; }}
div {{ display: flex; box-sizing: border-box; position: relative; border: 0 solid black; min-width: auto; }}
i {{ display: block; }}
</style></head><body>{roots}<pre id="out"></pre><script>
const out = [];
document.querySelectorAll('section').forEach(sec => {{
  const root = sec.querySelector('div');
  const r0 = root.getBoundingClientRect();
  const boxes = [];
  const walk = el => {{
    const r = el.getBoundingClientRect();
    const hidden = el.getClientRects().length === 0;  // display: none, itself or above
    boxes.push(hidden ? null : [r.left - r0.left, r.top - r0.top, r.width, r.height]);
    for (const c of el.children) if (c.tagName === 'DIV') walk(c);
  }};
  walk(root);
  out.push(boxes);
}});
document.getElementById('out').textContent = JSON.stringify(out);
</script></body></html>"""


def main():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "cases.html")
        with open(path, "w") as f:
            f.write(page())
        dom = subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + tmp,
             "--dump-dom", "file://" + path],
            check=True, capture_output=True, text=True).stdout
    start = dom.index('<pre id="out">') + len('<pre id="out">')
    boxes = json.loads(dom[start:dom.index("</pre>", start)])
    version = subprocess.run(["chromium", "--version"], capture_output=True, text=True).stdout.strip()
    fixture = {
        "recorded_with": version,
        "cases": [{"name": name, "tree": tree, "boxes": b} for (name, tree), b in zip(CASES, boxes)],
    }
    # One case a line: small to keep and easy to compare.
    with open(os.path.join(HERE, "cases.json"), "w") as f:
        f.write('{"recorded_with": %s,\n "cases": [\n' % json.dumps(version))
        f.write(",\n".join("  " + json.dumps(c, separators=(",", ":")) for c in fixture["cases"]))
        f.write("\n ]}\n")
    print(f"wrote {len(CASES)} cases")


if __name__ == "__main__":
    sys.exit(main())
