#!/usr/bin/python3
"""Cuts the page's fonts down to the characters the game can show.

The game draws a fixed set of texts: every character it can put on screen is
written literally somewhere in the sources of the engine, the windows' design,
the desktop windows or the page. This script gathers those characters (plus printable ASCII, so
that numbers and any Latin text always render), subsets each Debian font to
them as WOFF2, emboldens the outlines of the subsets that stand in for a bold
the original font lacks, gives each subset a name of its own (the IPA fonts'
licence forbids the original name on a derived font, and "Liberation" is a
Reserved Font Name under the OFL), and writes fonts.css, which declares the
faces under the design's own family names so that the page's CSS can use those
names and never falls back to the visitor's fonts.

A bold made here rather than by the browser: browsers synthesise a missing
bold each in their own way (one draws it heavier and wider, another hardly at
all), so the page brings its own and every browser draws the same outlines.

Usage: subset_fonts.py OUTDIR FONTS_JSON SOURCE_DIR...
FONTS_JSON is design/fonts.json, which names the fonts each design face is cut from.
Writes OUTDIR/fonts.css, OUTDIR/*.woff2 and OUTDIR/characters.txt. The output
depends only on the sources and the font files: the same input gives the same
bytes.
"""
import json
import os
import sys
import unicodedata

import math

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont


def faces(fonts_json):
    """The page's font files as design/fonts.json names them: (design family,
    CSS weight, whether to embolden, Debian font file, new family name, file
    name)."""
    with open(fonts_json, encoding="utf-8") as f:
        table = json.load(f)
    return [(face["face"], web["weight"], web.get("embolden", False), face["file"], face["webFamily"], web["file"])
            for face in table["faces"] for web in face["webFaces"]]


SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".js", ".mjs", ".html", ".css", ".json")
SKIP_DIRS = {"node_modules", "fonts", "build"}

# Name records kept from the original: copyright and the licence pointers.
KEPT_NAME_IDS = {0, 13, 14}


def characters(source_dirs):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for top in source_dirs:
        for root, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                for ch in text:
                    if ord(ch) > 0x7E and unicodedata.category(ch)[0] not in "CZ" or ch == "\u3000":
                        chars.add(ch)
    return "".join(sorted(chars))


def rename(font, family, original, weight, emboldened):
    style = "Bold" if weight >= 700 else "Regular"
    full = f"{family} {style}" if style != "Regular" else family
    postscript = full.replace(" ", "")
    version = font["name"].getDebugName(5) or "Version 1.0"
    new = {
        1: family,
        2: style,
        3: f"{postscript};{version}",
        4: full,
        5: version,
        6: postscript,
        10: (f"A subset of {original} for the Trevanta web page: only the glyphs of "
             f"the characters the game shows{', their outlines emboldened' if emboldened else ''}. "
             f"The original font is in Debian's font packages; see licenses/README.txt "
             f"beside the page."),
    }
    table = font["name"]
    kept = [n for n in table.names if n.nameID in KEPT_NAME_IDS]
    table.names = kept
    for name_id, text in new.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


# How much a bold made here thickens each stroke, in ems: what a browser's
# synthetic bold adds to text of the sizes the windows use (16 to 21 pixels).
EMBOLDEN_EM = 1 / 27


def offset_contour(points, distance, outward_left):
    """Moves each point of a closed contour `distance` outward, along the
    bisector of its two edges (a mitred offset of the control polygon, as
    FreeType emboldens), limited where a short edge would fold over."""
    n = len(points)

    def unit(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return (dx / length, dy / length, length) if length else None

    moved = []
    for i, p in enumerate(points):
        # The nearest distinct neighbours: coincident points share a shift.
        prev = next((points[(i - k) % n] for k in range(1, n) if points[(i - k) % n] != p), None)
        after = next((points[(i + k) % n] for k in range(1, n) if points[(i + k) % n] != p), None)
        into, out = (unit(prev, p), unit(p, after)) if prev and after else (None, None)
        if not into or not out:
            moved.append(p)
            continue
        cos = into[0] * out[0] + into[1] * out[1]
        if cos <= -0.9375:  # a turn back of more than about 160 degrees: left alone
            moved.append(p)
            continue
        side = 1 if outward_left else -1
        # The sum of the two edges' outward normals, scaled to a mitre.
        sx, sy = -side * (into[1] + out[1]), side * (into[0] + out[0])
        sin = side * (into[0] * out[1] - into[1] * out[0])
        shortest = min(into[2], out[2])
        scale = distance / (1 + cos)
        if distance * sin > shortest * (1 + cos):
            scale = shortest / sin
        moved.append((p[0] + sx * scale, p[1] + sy * scale))
    return moved


def embolden(font, strength):
    """Thickens every glyph of a TrueType font by `strength` font units, half
    on each side of each stroke, keeping the advances, as a browser's
    synthetic bold does; composite glyphs are made simple first."""
    glyf = font["glyf"]
    glyph_set = font.getGlyphSet()
    composites = [name for name in font.getGlyphOrder() if glyf[name].isComposite()]
    for name in composites:
        recording = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(pen)
        glyf[name] = pen.glyph()
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours <= 0:
            continue
        coordinates = list(glyph.coordinates)
        starts = [0] + [end + 1 for end in glyph.endPtsOfContours[:-1]]
        contours = [coordinates[a:end + 1] for a, end in zip(starts, glyph.endPtsOfContours)]
        # TrueType draws outer contours clockwise, with the ink on the right;
        # a glyph drawn the other way round has it on the left.
        area = sum(sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(c, c[1:] + c[:1])) for c in contours)
        outward_left = area < 0
        moved = [point for c in contours for point in offset_contour(c, strength / 2, outward_left)]
        glyph.coordinates = type(glyph.coordinates)([(round(x), round(y)) for x, y in moved])
        glyph.recalcBounds(glyf)
        advance, _ = font["hmtx"][name]
        font["hmtx"][name] = (advance, glyph.xMin)
    font["OS/2"].usWeightClass = 700
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection | 0x20) & ~0x40  # bold, not regular
    font["head"].macStyle |= 0x01


def unify_line_metrics(font):
    """Gives the three sets of vertical metrics a font carries the same
    values, those of its hhea table with the line gap split above and below,
    and marks the typographic ones as those to use. Browsers read different
    sets (Firefox on Linux the Windows ones), which set lines apart by
    different heights and lay a label's text a pixel or more off."""
    hhea, os2 = font["hhea"], font["OS/2"]
    gap = hhea.lineGap
    ascent = hhea.ascent + gap // 2
    descent = -hhea.descent + gap - gap // 2
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.version = max(os2.version, 4)
    os2.fsSelection |= 0x80  # USE_TYPO_METRICS


def make_face(path, chars, family, weight, bold, out):
    font = TTFont(path, recalcTimestamp=False)
    original = font["name"].getDebugName(4)
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    options.drop_tables += ["FFTM"]  # FontForge's own timestamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    if bold:
        embolden(font, EMBOLDEN_EM * font["head"].unitsPerEm)
    unify_line_metrics(font)
    rename(font, family, original, weight, bold)
    font.flavor = "woff2"
    font.save(out, reorderTables=True)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    chars = characters(sys.argv[3:])
    with open(os.path.join(out_dir, "characters.txt"), "w", encoding="utf-8") as f:
        f.write(chars + "\n")

    css = ["/* Generated by web/fonts/subset_fonts.py: the design's fonts, cut to the game's characters. */"]
    for design, weight, bold, path, family, file_name in faces(sys.argv[2]):
        make_face(path, chars, family, weight, bold, os.path.join(out_dir, file_name))
        # The fonts' line gaps are in their ascents and descents; a hair of
        # one more keeps Firefox from setting the lines of a font with no
        # leading at all 1.2 em apart, and moves no browser's lines.
        css.append(
            "@font-face {\n"
            f"  font-family: \"{design}\";\n"
            f"  src: url(\"{file_name}\") format(\"woff2\");\n"
            f"  font-weight: {weight};\n"
            "  font-style: normal;\n"
            "  font-display: block;\n"
            "  line-gap-override: 0.1%;\n"
            "}")
    with open(os.path.join(out_dir, "fonts.css"), "w", encoding="utf-8") as f:
        f.write("\n".join(css) + "\n")


if __name__ == "__main__":
    main()
