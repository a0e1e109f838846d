#!/usr/bin/python3
"""Reads an exported DXF with ezdxf as a CAD user's tools would.

Both: the audit finds nothing to report or to fix, and the header holds the dimension style's
variables as the style gives them, the measurement above its line.

Elevation (DRAWING.dxf REPORT.json, REPORT being `vantora report` of the same sheet): the units are
millimetres, every entity is on a named layer, the door's lines span its typed size from the
frame's bottom-left corner, no stroke lies over another (on one layer or on two), every arc end
that comes near a line end lies on it, the header extents are the drawing's, the active view shows
the whole door, dimensions are on COTES and the title block's texts on CARTOUCHE.

Pieces (--pieces PIECES.dxf [REPORT.json]): one block per cut-list row, each piece drawn on two
layers, its blank on DEBIT and its finished outline on FINI (one alone for a piece cut to size), each
closed and drawn once, no two placed pieces overlapping. With the report of the same sheet, every
row is there as listed: placed NB times, its blank DEBIT x LARG (a filling: LARG wide, DEBIT high),
a member's finished outline FINI long."""
import json
import math
import sys
import unicodedata

import ezdxf
from ezdxf import bbox

LAYERS = {"DORMANT", "OUVRANT", "REMPLISSAGE", "QUINCAILLERIE", "VITRAGE", "COTES", "CARTOUCHE"}
GEOMETRY = {"DORMANT", "OUVRANT", "REMPLISSAGE", "QUINCAILLERIE", "VITRAGE"}
CLOSED = 1e-6  # mm: a contour closed on paper is closed in the file
NEAR = 0.5  # mm: an arc end this close to a line end was meant to meet it


def arc_ends(e):
    c, r = e.dxf.center, e.dxf.radius
    return [(c.x + r * math.cos(math.radians(a)), c.y + r * math.sin(math.radians(a)))
            for a in (e.dxf.start_angle, e.dxf.end_angle)]


def overlaps(lines):
    """Pairs of collinear lines sharing more than a point, as pairs of indices."""
    found = []
    for i, (a0, a1) in enumerate(lines):
        dx, dy = a1[0] - a0[0], a1[1] - a0[1]
        length = math.hypot(dx, dy)
        if length == 0:
            continue
        ux, uy = dx / length, dy / length
        for j, (b0, b1) in enumerate(lines[i + 1:], i + 1):
            off = [abs((p[0] - a0[0]) * uy - (p[1] - a0[1]) * ux) for p in (b0, b1)]
            if max(off) > 1e-4:
                continue
            t = sorted((p[0] - a0[0]) * ux + (p[1] - a0[1]) * uy for p in (b0, b1))
            if min(length, t[1]) - max(0.0, t[0]) > 1e-4:
                found.append((i, j))
    return found


def check_file(doc, problems):
    auditor = doc.audit()
    for entry in auditor.errors + auditor.fixes:
        problems.append(f"audit : {entry.message}")
    style = doc.dimstyles.get("Standard")
    for name in ("dimtad", "dimzin", "dimdec", "dimdsep", "dimtxt", "dimasz", "dimexe", "dimexo", "dimgap",
                 "dimtih", "dimtoh", "dimtofl"):
        header = doc.header.get("$" + name.upper())
        if header is None or header != style.dxf.get(name):
            problems.append(f"${name.upper()} de l'en-tête : {header}, le style dit {style.dxf.get(name)}")
    if doc.header.get("$DIMTAD") != 1:
        problems.append(f"$DIMTAD vaut {doc.header.get('$DIMTAD')} : la cote n'est pas au-dessus de sa ligne")


def check_elevation(path, report_path, problems):
    doc = ezdxf.readfile(path)
    check_file(doc, problems)
    if doc.header.get("$INSUNITS") != 4:
        problems.append(f"$INSUNITS vaut {doc.header.get('$INSUNITS')}, pas 4 (millimètres)")
    msp = doc.modelspace()
    kinds = {e.dxftype() for e in msp}
    allowed = {"LINE", "ARC", "CIRCLE", "TEXT", "DIMENSION"}
    if not kinds <= allowed:
        problems.append(f"entités inattendues : {sorted(kinds - allowed)}")
    layers = {e.dxf.layer for e in msp}
    if not layers <= LAYERS:
        problems.append(f"calques inattendus : {sorted(layers - LAYERS)}")
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    sheet = report["sheet"]
    frame = sheet["DesDormNon"] != 1
    for needed in ("DORMANT", "OUVRANT", "COTES", "CARTOUCHE") if frame else ("OUVRANT", "COTES", "CARTOUCHE"):
        if needed not in layers:
            problems.append(f"rien sur le calque {needed}")
    if not frame and sheet["Check_IMP"] != 1 and sheet["MOD_TIERCE"] != 1 and "DORMANT" in layers:
        problems.append("une porte dessinée sans dormant a des traits sur le calque DORMANT")
    for layer in doc.layers:
        if layer.dxf.name in LAYERS and abs(layer.dxf.color) in (2, 4):
            problems.append(f"le calque {layer.dxf.name} est en jaune ou cyan, illisible sur papier blanc")

    height = sheet["Haut"] + (sheet["HaImp"] if sheet["Check_IMP"] == 1 else 0)
    width = sheet["Larg"] + (sheet["FXla"] if sheet["MOD_TIERCE"] == 1 else 0)
    geometry = [e for e in msp if e.dxf.layer in GEOMETRY]
    ext = bbox.extents(geometry)
    (x0, y0, _), (x1, y1, _) = ext.extmin, ext.extmax
    for name, got, want in (("gauche", x0, 0), ("bas", y0, 0), ("largeur", x1 - x0, width), ("hauteur", y1 - y0, height)):
        if abs(got - want) > 0.01:
            problems.append(f"{name} : {got:.3f} mm au lieu de {want} mm")

    # Header extents: those of the whole drawing, the notes beside the door included.
    hmin, hmax = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    strokes = [e for e in msp if e.dxftype() in ("LINE", "ARC", "CIRCLE")]
    sext = bbox.extents(strokes)
    if not (hmin[0] <= sext.extmin.x + 1e-6 and hmin[1] <= sext.extmin.y + 1e-6 and
            hmax[0] >= sext.extmax.x - 1e-6 and hmax[1] >= sext.extmax.y - 1e-6):
        problems.append(f"$EXTMIN/$EXTMAX {hmin}–{hmax} ne contiennent pas le dessin {sext.extmin}–{sext.extmax}")
    # Nothing stands above the door, and the notes keep within 300 mm on its left: a whole circle
    # taken for an arc would reach beyond.
    if hmax[1] > y1 + 1e-3 or hmin[0] < x0 - 300:
        problems.append(f"$EXTMIN/$EXTMAX {hmin}–{hmax} débordent du dessin ({x0}, {y0})–({x1}, {y1})")
    active = doc.viewports.get("*Active")
    if not active:
        problems.append("pas de vue active")
    else:
        vp = active[0]
        cx, cy = vp.dxf.center[0], vp.dxf.center[1]
        h = vp.dxf.height
        w = h * vp.dxf.aspect_ratio
        if not (cx - w / 2 <= x0 and cx + w / 2 >= x1 and cy - h / 2 <= y0 and cy + h / 2 >= y1):
            problems.append(f"la vue active ({cx:.0f}, {cy:.0f}, {w:.0f} × {h:.0f}) ne montre pas toute la porte")

    by_layer = {}
    for e in msp.query("LINE"):
        by_layer.setdefault(e.dxf.layer, []).append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
    # One stroke, one layer: no line over another, whichever layers they are on.
    drawn = [(line, layer) for layer, lines in by_layer.items() for line in lines]
    for i, j in overlaps([line for line, _ in drawn]):
        (a, la), (b, lb) = drawn[i], drawn[j]
        problems.append(f"{la} : la ligne {a[0]}–{a[1]} recouvre {b[0]}–{b[1]} ({lb})")
    arcs = {}
    for e in msp.query("ARC"):
        key = (round(e.dxf.center.x, 4), round(e.dxf.center.y, 4), round(e.dxf.radius, 4),
               round(e.dxf.start_angle, 4), round(e.dxf.end_angle, 4))
        if key in arcs:
            problems.append(f"{e.dxf.layer} : arc répété {key} (déjà sur {arcs[key].dxf.layer})")
        arcs[key] = e
    ends = [p for lines in by_layer.values() for line in lines for p in line]
    for e in msp.query("ARC"):
        for p in arc_ends(e):
            d = min((math.hypot(p[0] - q[0], p[1] - q[1]) for q in ends), default=math.inf)
            if CLOSED < d < NEAR:
                problems.append(f"{e.dxf.layer} : un bout d'arc ({p[0]:.4f}, {p[1]:.4f}) manque sa ligne de {d:.2e} mm")

    dims = msp.query("DIMENSION")
    if len(dims) < 4:
        problems.append(f"{len(dims)} cotes seulement (hors tout, ouvrant)")
    measured = {round(d.get_measurement(), 3) for d in dims}
    for want in (width, height):
        if round(float(want), 3) not in measured:
            problems.append(f"pas de cote de {want} mm (cotes : {sorted(measured)})")
    texts = " | ".join(e.dxf.text for e in msp.query("TEXT[layer=='CARTOUCHE']"))
    for needed in ("Client", "Mod", "Essence", "Date", "Fiche"):
        if needed not in texts:
            problems.append(f"le cartouche ne dit pas « {needed} » : {texts}")


def block_name(row, number):
    """The block a row's piece is drawn in: its designation without accents, then its mark."""
    plain = "".join(c for c in unicodedata.normalize("NFD", row["DESIGNATION"]) if not unicodedata.combining(c))
    name = f"{plain} {row['REPERE'] or number}"
    return "".join("_" if c in '<>/\\":;?*|=`\'' or ord(c) < 32 else c for c in name).strip()


def check_pieces(path, problems, report_path=None):
    doc = ezdxf.readfile(path)
    check_file(doc, problems)
    msp = doc.modelspace()
    inserts = list(msp.query("INSERT"))
    if not inserts:
        problems.append("aucune pièce")
    boxes = []
    for ins in inserts:
        block = doc.blocks.get(ins.dxf.name)
        layers = {e.dxf.layer for e in block}
        if not layers <= {"DEBIT", "FINI"} or "FINI" not in layers:
            problems.append(f"bloc « {ins.dxf.name} » : calques {sorted(layers)}, FINI (et DEBIT) attendus")
        for layer in layers:
            ends = []
            lines = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
                     for e in block.query(f"LINE[layer=='{layer}']")]
            if overlaps(lines):
                problems.append(f"bloc « {ins.dxf.name} » : une ligne en recouvre une autre sur {layer}")
            for e in block:
                if e.dxf.layer != layer:
                    continue
                if e.dxftype() == "LINE":
                    ends += [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
                elif e.dxftype() == "ARC":
                    ends += arc_ends(e)
            # A closed outline: every end meets exactly one other.
            for p in ends:
                n = sum(1 for q in ends if math.hypot(p[0] - q[0], p[1] - q[1]) <= CLOSED)
                if n != 2:
                    problems.append(f"bloc « {ins.dxf.name} » : contour {layer} ouvert en ({p[0]:.4f}, {p[1]:.4f})")
                    break
        ext = bbox.extents(ins.virtual_entities())
        boxes.append((ins.dxf.name, ext.extmin.x, ext.extmin.y, ext.extmax.x, ext.extmax.y))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                problems.append(f"les pièces « {a[0]} » et « {b[0]} » se chevauchent")
    if report_path is None:
        return
    with open(report_path, encoding="utf-8") as f:
        rows = json.load(f)["cut_list"]
    placed = {}
    for ins in inserts:
        placed[ins.dxf.name] = placed.get(ins.dxf.name, 0) + 1
    for number, row in enumerate(rows, 1):
        name = block_name(row, number)
        if placed.get(name, 0) != row["NB"]:
            problems.append(f"« {name} » placé {placed.get(name, 0)} fois, la liste en compte {row['NB']}")
            continue
        block = doc.blocks.get(name)
        wood = "VITRAGE" not in row["DESIGNATION"] and "PANNEAU" not in row["DESIGNATION"]
        layer = "DEBIT" if block.query("*[layer=='DEBIT']") else "FINI"
        rough = bbox.extents(block.query(f"*[layer=='{layer}']"))
        want = (row["DEBIT"], row["LARG"]) if wood else (row["LARG"], row["DEBIT"])
        got = (rough.extmax.x - rough.extmin.x, rough.extmax.y - rough.extmin.y)
        # The list is in whole millimetres: a curved blank holds its ring, which the cells round.
        if any(abs(g - w) > 0.5 for g, w in zip(got, want)):
            problems.append(f"« {name} » : débit {got[0]:.2f} × {got[1]:.2f}, la liste dit {want[0]} × {want[1]}")
        if wood and row["FINI"]:
            fini = bbox.extents(block.query("*[layer=='FINI']"))
            if abs(fini.extmax.x - fini.extmin.x - row["FINI"]) > 0.5:
                problems.append(f"« {name} » : fini {fini.extmax.x - fini.extmin.x:.2f} de long, la liste dit {row['FINI']}")


def main(argv):
    problems = []
    if argv[1] == "--pieces":
        path = argv[2]
        check_pieces(path, problems, argv[3] if len(argv) > 3 else None)
    else:
        path = argv[1]
        check_elevation(path, argv[2], problems)
    for p in problems:
        print(f"{path} : {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
