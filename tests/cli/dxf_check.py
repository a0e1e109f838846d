#!/usr/bin/python3
"""Reads an exported DXF with ezdxf as a CAD user's tools would: the audit finds no error, the
units are millimetres, every entity is on a named layer, and the drawing spans the door's typed
size from the frame's bottom-left corner.

Usage: dxf_check.py DRAWING.dxf REPORT.json   (REPORT: `vantora report` of the same sheet)"""
import json
import sys

import ezdxf
from ezdxf import bbox

LAYERS = {"DORMANT", "OUVRANT", "REMPLISSAGE", "QUINCAILLERIE", "VITRAGE", "COTES"}


def main(path, report_path):
    problems = []
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"audit : {error.message}")
    if doc.header.get("$INSUNITS") != 4:
        problems.append(f"$INSUNITS vaut {doc.header.get('$INSUNITS')}, pas 4 (millimètres)")
    msp = doc.modelspace()
    kinds = {e.dxftype() for e in msp}
    if not kinds <= {"LINE", "ARC", "CIRCLE", "TEXT"}:
        problems.append(f"entités inattendues : {sorted(kinds - {'LINE', 'ARC', 'CIRCLE', 'TEXT'})}")
    layers = {e.dxf.layer for e in msp}
    if not layers <= LAYERS:
        problems.append(f"calques inattendus : {sorted(layers - LAYERS)}")
    for needed in ("DORMANT", "OUVRANT"):
        if needed not in layers:
            problems.append(f"rien sur le calque {needed}")

    with open(report_path, encoding="utf-8") as f:
        sheet = json.load(f)["sheet"]
    height = sheet["Haut"] + (sheet["HaImp"] if sheet["Check_IMP"] == 1 else 0)
    width = sheet["Larg"] + (sheet["FXla"] if sheet["MOD_TIERCE"] == 1 else 0)
    ext = bbox.extents(msp)
    (x0, y0, _), (x1, y1, _) = ext.extmin, ext.extmax
    for name, got, want in (("gauche", x0, 0), ("bas", y0, 0), ("largeur", x1 - x0, width), ("hauteur", y1 - y0, height)):
        if abs(got - want) > 0.01:
            problems.append(f"{name} : {got:.3f} mm au lieu de {want} mm")
    for p in problems:
        print(f"{path} : {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
