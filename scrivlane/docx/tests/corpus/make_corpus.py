# Writes the corpus: documents of varied content made by pandoc and LibreOffice from sources written
# here, and LibreOffice's own plain-text export of each as the expected text. Needs pandoc and
# LibreOffice Writer (Debian packages); the results are committed so the tests need neither.
# Run with the system python3 from this folder.
import os, random, shutil, subprocess, tempfile, zlib, struct

here = os.path.dirname(os.path.abspath(__file__))
work = tempfile.mkdtemp()
profile = "-env:UserInstallation=file://" + os.path.join(work, "profile")
WORDS = ("river stone willow survey gravel current bank heron measure depth station flow morning field "
         "notes water cloud bridge lantern meadow orchard harbour ledger copper").split()

def png(w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * w for _ in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

def sentence(rng, n):
    s = " ".join(rng.choice(WORDS) for _ in range(n))
    return s[0].upper() + s[1:] + "."

def para(rng, sentences=4):
    return " ".join(sentence(rng, rng.randint(5, 14)) for _ in range(sentences))

def md_long(rng):
    out = []
    for c in range(rng.randint(4, 8)):
        out.append("# Chapter %d\n" % (c + 1))
        for _ in range(rng.randint(3, 7)):
            out.append(para(rng, rng.randint(3, 8)) + "\n")
    return "\n".join(out)

def md_tables(rng):
    out = ["# Tables\n"]
    for t in range(rng.randint(3, 6)):
        cols = rng.randint(2, 5)
        out.append(para(rng, 1) + "\n")
        out.append("| " + " | ".join("H%d" % i for i in range(cols)) + " |")
        out.append("|" + "---|" * cols)
        for r in range(rng.randint(2, 6)):
            out.append("| " + " | ".join(rng.choice(WORDS) + str(r) for _ in range(cols)) + " |")
        out.append("")
    return "\n".join(out)

def md_pictures(rng):
    out = ["# Pictures\n"]
    for i in range(rng.randint(3, 6)):
        out.append(para(rng, 2) + "\n")
        out.append("![Figure %d %s](pic%d.png)\n" % (i + 1, rng.choice(WORDS), i % 3))
    return "\n".join(out)

def md_equations(rng):
    out = ["# Equations\n"]
    for i in range(rng.randint(3, 7)):
        a, b = rng.randint(2, 9), rng.randint(2, 9)
        out.append("Inline $x_%d = \\frac{%d}{%d} + y^%d$ in %s.\n" % (i, a, b, a, sentence(rng, 4)))
        out.append("$$\\sum_{k=1}^{%d} k^%d = \\sqrt{%d}$$\n" % (a, b, a * b))
    return "\n".join(out)

def md_lists(rng):
    out = ["# Lists\n"]
    for l in range(rng.randint(2, 4)):
        out.append(para(rng, 1) + "\n")
        numbered = l % 2 == 0
        for i in range(rng.randint(2, 5)):
            out.append(("%d. " % (i + 1) if numbered else "- ") + sentence(rng, 4))
            if rng.random() < 0.5:
                out.append("    - " + sentence(rng, 3))
        out.append("")
    return "\n".join(out)

def md_notes(rng):
    out = ["# Notes\n"]
    for i in range(rng.randint(3, 6)):
        out.append(para(rng, 2) + "[^n%d] See [the site](https://example.org/%d).\n" % (i, i))
    for i in range(6):
        out.append("[^n%d]: %s\n" % (i, sentence(rng, 6)))
    return "\n".join(out)

def fodt(rng, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            'office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">'
            '<office:body><office:text>' + body + '</office:text></office:body></office:document>')

def fodt_changes(rng):
    regions, paras = [], []
    for i in range(rng.randint(3, 6)):
        kind = "insertion" if i % 2 == 0 else "deletion"
        inner = "" if kind == "insertion" else "<text:p>%s </text:p>" % sentence(rng, 3)
        regions.append('<text:changed-region xml:id="c%d" text:id="c%d"><text:%s><office:change-info>'
                       '<dc:creator>Editor %d</dc:creator><dc:date>2024-0%d-01T10:00:00</dc:date></office:change-info>%s'
                       '</text:%s></text:changed-region>' % (i, i, kind, i % 3, i % 9 + 1, inner, kind))
        if kind == "insertion":
            paras.append('<text:p>%s <text:change-start text:change-id="c%d"/>%s<text:change-end text:change-id="c%d"/> %s</text:p>'
                         % (sentence(rng, 4), i, sentence(rng, 3), i, sentence(rng, 4)))
        else:
            paras.append('<text:p>%s <text:change text:change-id="c%d"/>%s</text:p>' % (sentence(rng, 4), i, sentence(rng, 5)))
    return fodt(rng, '<text:tracked-changes text:track-changes="true">' + "".join(regions) + "</text:tracked-changes>" + "".join(paras))

def fodt_review(rng):
    body = []
    for i in range(rng.randint(3, 6)):
        body.append('<text:p>%s<office:annotation office:name="a%d"><dc:creator>Reader %d</dc:creator>'
                    '<dc:date>2024-02-0%dT09:00:00</dc:date><text:p>%s</text:p></office:annotation>%s'
                    '<office:annotation-end office:name="a%d"/> <text:bookmark text:name="mark%d"/>%s</text:p>'
                    % (sentence(rng, 3), i, i, i + 1, sentence(rng, 5), sentence(rng, 4), i, i, sentence(rng, 3)))
    rows = []
    for r in range(rng.randint(2, 4)):
        if r == 0:
            rows.append('<table:table-row><table:table-cell table:number-columns-spanned="2"><text:p>%s</text:p></table:table-cell>'
                        '<table:covered-table-cell/><table:table-cell><text:p>%s</text:p></table:table-cell></table:table-row>'
                        % (sentence(rng, 2), sentence(rng, 2)))
        else:
            rows.append("<table:table-row>" + "".join("<table:table-cell><text:p>%s</text:p></table:table-cell>" % rng.choice(WORDS)
                                                       for _ in range(3)) + "</table:table-row>")
    body.append('<table:table table:name="T"><table:table-column table:number-columns-repeated="3"/>' + "".join(rows) + "</table:table>")
    body.append('<text:p>Page <text:page-number>1</text:page-number> of <text:page-count>1</text:page-count>, '
                '<text:a xlink:type="simple" xlink:href="https://example.org/x">%s</text:a>.</text:p>' % sentence(rng, 2))
    return fodt(rng, "".join(body))

def run(cmd, cwd):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def lo(args, cwd):
    run(["soffice", profile, "--headless"] + args, cwd)

def main():
    for name in os.listdir(here):
        if name.endswith(".docx") or name.endswith(".txt"):
            os.remove(os.path.join(here, name))
    for i, rgb in enumerate([(255, 0, 0), (0, 128, 0), (0, 0, 255)]):
        open(os.path.join(work, "pic%d.png" % i), "wb").write(png(8, 6, rgb))
    makers = [("long", md_long), ("tables", md_tables), ("pictures", md_pictures), ("equations", md_equations),
              ("lists", md_lists), ("notes", md_notes)]
    made = []
    for seed in range(3):
        for kind, maker in makers:
            rng = random.Random(seed * 100 + len(kind))
            name = "pandoc_%s_%d" % (kind, seed)
            open(os.path.join(work, name + ".md"), "w").write(maker(rng))
            run(["pandoc", name + ".md", "-o", os.path.join(here, name + ".docx")], work)
            made.append(name)
    # The same kinds of content as LibreOffice writes them: pandoc's file opened and saved by the peer.
    for kind in ("long", "tables", "pictures", "equations", "lists", "notes"):
        src = "pandoc_%s_0" % kind
        shutil.copy(os.path.join(here, src + ".docx"), os.path.join(work, "lo_" + kind + ".docx"))
        lo(["--convert-to", "odt", "lo_" + kind + ".docx"], work)
        os.remove(os.path.join(work, "lo_" + kind + ".docx"))
        lo(["--convert-to", "docx:MS Word 2007 XML", "--outdir", here, "lo_" + kind + ".odt"], work)
        made.append("lo_" + kind)
    for seed in range(3):
        for kind, maker in (("changes", fodt_changes), ("review", fodt_review)):
            rng = random.Random(seed * 7 + len(kind))
            name = "lo_%s_%d" % (kind, seed)
            open(os.path.join(work, name + ".fodt"), "w").write(maker(rng))
            lo(["--convert-to", "docx:MS Word 2007 XML", "--outdir", here, name + ".fodt"], work)
            made.append(name)
    for name in made:
        lo(["--convert-to", "txt:Text (encoded):UTF8", "--outdir", work, os.path.join(here, name + ".docx")], work)
        shutil.copy(os.path.join(work, name + ".txt"), os.path.join(here, name + ".expected.txt"))
    shutil.rmtree(work)

main()
