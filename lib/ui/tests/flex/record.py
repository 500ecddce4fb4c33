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
    const hidden = getComputedStyle(el).display === 'none';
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
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + tmp,
             "--dump-dom", "file://" + path],
            check=True, capture_output=True, text=True).stdout
    start = dom.index('<pre id="out">') + len('<pre id="out">')
    boxes = json.loads(dom[start:dom.index("</pre>", start)])
    version = subprocess.run(["chromium", "--version"], capture_output=True, text=True).stdout.strip()
    fixture = {
        "recorded_with": version,
        "cases": [{"name": name, "tree": tree, "boxes": b} for (name, tree), b in zip(CASES, boxes)],
    }
    with open(os.path.join(HERE, "cases.json"), "w") as f:
        json.dump(fixture, f, indent=1)
        f.write("\n")
    print(f"wrote {len(CASES)} cases")


if __name__ == "__main__":
    sys.exit(main())
