#!/usr/bin/env python3
"""Writes the sheets shipped with VANTORA: the default design ParamQMB01.des and demo01.des to demo15.des.

Each sheet is a complete design: a customer, a species, a joinery with its telephone, and every member
width a joiner would give, also for the options the door does not use (they are what the window shows
when the user switches the option on). Flags are stored as the geometry leaves them after a redraw, so
loading a sheet and saving it again gives the same file.

Run from the repository root:  python3 tools/make_sheets.py
"""

import pathlib

# The 21 lines of a sheet, in order; "t" text, "n" number, "i" 16-bit integer.
LINES = [
    [("Client", "t"), ("Essence", "t")],
    [("Entreprise", "t"), ("Tel", "t")],
    [("Haut", "n"), ("Larg", "n"), ("FER_GP", "i")],
    [("RecBatDorm", "n"), ("RecTOTD", "n"), ("JeuSousPorte", "n")],
    [("MD", "n"), ("TD", "n"), ("Bat", "n"), ("TOH", "n"), ("TOB", "n"), ("NB_TRbas", "i"), ("TOM", "n"),
     ("PilB", "n"), ("PilH", "n")],
    [("Frise", "n"), ("Plb", "n"), ("Mpan", "n"), ("JetEau", "n"), ("AxePoignee", "n"), ("AxeTRmil", "n")],
    [("CheckTOM", "i"), ("CheckPilB", "i"), ("CheckPilH", "i"), ("CheckFrise", "i"), ("CheckJetEau", "i")],
    [("MOD_GJ", "i"), ("MOD_4P", "i"), ("MOD_1P1V", "i"), ("MOD_2P1V", "i"), ("MOD_GC", "i"),
     ("MOD_CENTRAL", "i"), ("GCHG", "i"), ("GCHP", "i"), ("GCBP", "i")],
    [("GCHGPil", "i"), ("SansPilH", "i"), ("SansPilB", "i")],
    [("GCgrille", "n"), ("GCplein", "n"), ("PilGCgrille", "n"), ("PilGCplein", "n")],
    [("MOD_CINTRE", "i"), ("Rayon", "n")],
    [("rGC", "n"), ("Pommeau", "n"), ("Dfrise", "n")],
    [("MOD_TIERCE", "i"), ("FXla", "n"), ("FXpil", "n"), ("Check_FXto", "i")],
    [("PanneauCentral", "n"), ("TRpanCentral", "n"), ("Barreaudage", "i"), ("Ep_barreaux", "n"),
     ("Rec_Barreaux", "n")],
    [("Check_Mb", "i"), ("Mb", "n")],
    [("Larg_Rivebloc", "n"), ("Check_PetitsBois", "i"), ("Larg_PB", "n"), ("NB_PB_Horiz", "n"),
     ("NB_PB_Verti", "n")],
    [("Check_FriseDR", "i"), ("GCSansPil", "i")],
    [("Check_IMP", "i"), ("Check_PilIMP", "i"), ("HaImp", "n"), ("Mimp", "n"), ("TBimp", "n"), ("THimp", "n"),
     ("PILimp", "n")],
    [("DesDormNon", "i"), ("AxHorizRBloc", "n")],
    [("EP", "n"), ("FD", "n"), ("FparmD", "n")],
    [("FparmO", "n"), ("ProfREC", "n"), ("FV", "n"), ("FparmFV", "n")],
]

FAMILIES = ["MOD_GC", "MOD_GJ", "MOD_1P1V", "MOD_CENTRAL", "MOD_4P", "MOD_2P1V"]

# A 68 mm oak door on a 70 mm frame: the widths the input limits put back, and the usual workshop values
# for everything else.
BASE = dict(
    Client="", Essence="Chêne", Entreprise="", Tel="",
    Haut=2280, Larg=1060, FER_GP=0,
    RecBatDorm=12, RecTOTD=12, JeuSousPorte=10,
    MD=70, TD=70, Bat=130, TOH=130, TOB=220, NB_TRbas=1, TOM=200, PilB=100, PilH=100,
    Frise=140, Plb=40, Mpan=15, JetEau=65, AxePoignee=1000, AxeTRmil=1000,
    CheckTOM=1, CheckPilB=0, CheckPilH=0, CheckFrise=0, CheckJetEau=1,
    MOD_GJ=0, MOD_4P=0, MOD_1P1V=0, MOD_2P1V=0, MOD_GC=0, MOD_CENTRAL=0, GCHG=0, GCHP=0, GCBP=0,
    GCHGPil=0, SansPilH=0, SansPilB=0,
    GCgrille=60, GCplein=70, PilGCgrille=80, PilGCplein=90,
    MOD_CINTRE=0, Rayon=1050,
    rGC=15, Pommeau=100, Dfrise=300,
    MOD_TIERCE=0, FXla=400, FXpil=90, Check_FXto=0,
    PanneauCentral=400, TRpanCentral=100, Barreaudage=0, Ep_barreaux=40, Rec_Barreaux=15,
    Check_Mb=0, Mb=10,
    Larg_Rivebloc=60, Check_PetitsBois=0, Larg_PB=30, NB_PB_Horiz=2, NB_PB_Verti=1,
    Check_FriseDR=0, GCSansPil=0,
    Check_IMP=0, Check_PilIMP=0, HaImp=450, Mimp=70, TBimp=70, THimp=70, PILimp=70,
    DesDormNon=0, AxHorizRBloc=65,
    EP=68, FD=15, FparmD=27,
    FparmO=13, ProfREC=12, FV=20, FparmFV=25,
)


def family(name):
    return {f: int(f == name) for f in FAMILIES}


# What the model choices preset, and what the family rules of a redraw then leave in the flags.
GC_UPPER_PANELS = dict(family("MOD_GC"), GCBP=1, GCHP=1, GCHG=0, GCHGPil=0, SansPilH=1,
                       CheckTOM=1, CheckPilB=0, CheckPilH=0, CheckFrise=1, CheckJetEau=1, TOB=220, NB_TRbas=1)
GC_GRILLE = dict(family("MOD_GC"), GCBP=1, GCHP=0, GCHG=1, SansPilH=0,
                 CheckTOM=1, CheckPilB=0, CheckPilH=0, CheckJetEau=1, TOB=220, NB_TRbas=1)
GRAND_JOUR = dict(family("MOD_GJ"), CheckTOM=0, CheckPilB=0, CheckPilH=0, CheckFrise=0)
UN_PANNEAU = dict(family("MOD_1P1V"), CheckTOM=1, CheckPilB=0, CheckPilH=0, Barreaudage=0)
DEUX_PANNEAUX = dict(family("MOD_2P1V"), CheckTOM=1, CheckPilB=1, CheckPilH=0, Barreaudage=0)
QUATRE_PANNEAUX = dict(family("MOD_4P"), CheckTOM=1, CheckPilB=1, CheckPilH=1, MOD_CINTRE=0, Barreaudage=0)
CENTRAL = dict(family("MOD_CENTRAL"), CheckTOM=1, CheckPilB=1, CheckPilH=1, CheckFrise=0, Barreaudage=0,
               MOD_CINTRE=0)

SHEETS = {
    # The design the program opens with: two panels below, glass above, weather bar, lock on the left.
    "ParamQMB01.des": dict(DEUX_PANNEAUX, Client="M. et Mme Martin", Essence="Chêne",
                           Entreprise="Menuiserie Durand", Tel="02 61 91 10 00"),

    # "2 panneaux bas et 2 panneaux hauts", frieze with its round cut-out and knob.
    "demo01.des": dict(GC_UPPER_PANELS, GCSansPil=0, Client="M. Bernard", Essence="Chêne",
                       Entreprise="Menuiserie Lefèvre", Tel="02 61 91 10 01",
                       Haut=2250, Larg=980, AxeTRmil=1050, AxePoignee=1050),
    # "2 panneaux bas/1 GC grille/pilette", straight frieze.
    "demo02.des": dict(GC_GRILLE, GCHGPil=1, GCSansPil=0, Check_PetitsBois=0, CheckFrise=1, Check_FriseDR=1,
                       Client="Mme Petit", Essence="Méranti", Entreprise="Atelier Moreau",
                       Tel="04 65 71 20 02", Haut=2200, Larg=950, PilGCgrille=80),
    # "2 panneaux bas/1 GC grille/petits bois".
    "demo03.des": dict(GC_GRILLE, GCHGPil=0, GCSansPil=0, Check_PetitsBois=1, CheckFrise=1,
                       NB_PB_Horiz=2, NB_PB_Verti=1, Larg_PB=27,
                       Client="M. Roux", Essence="Mélèze", Entreprise="Menuiserie Fournier",
                       Tel="05 36 49 30 03", Haut=2300, Larg=1000, AxHorizRBloc=50),
    # "2 panneaux bas/1 GC grille sans pilette" under a transom with its pilette.
    "demo04.des": dict(GC_GRILLE, GCHGPil=0, GCSansPil=0, Check_PetitsBois=0, CheckFrise=1,
                       Check_IMP=1, Check_PilIMP=1, HaImp=500, Mimp=70, TBimp=80, THimp=70, PILimp=70,
                       Client="M. et Mme Girard", Essence="Chêne", Entreprise="Menuiserie Bonnet",
                       Tel="03 53 01 40 04", Haut=2150, Larg=1100),
    # "Pleine à 2 panneaux sans pilette", hinged on the right: lock and handle on the right ("GP").
    "demo05.des": dict(GC_UPPER_PANELS, GCSansPil=1, FER_GP=1,
                       Client="Mme Lambert", Essence="Châtaignier", Entreprise="Ébénisterie Mercier",
                       Tel="02 61 91 50 05", Haut=2180, Larg=920, Larg_Rivebloc=55),
    # "Grand jour avec petits bois": four stacked bottom rails and a grid of glazing bars.
    "demo06.des": dict(GRAND_JOUR, Barreaudage=0, Check_PetitsBois=1, CheckJetEau=1, TOB=460, NB_TRbas=4,
                       Larg_PB=25, NB_PB_Horiz=3, NB_PB_Verti=2,
                       Client="M. Faure", Essence="Méranti", Entreprise="Menuiserie Blanc",
                       Tel="04 65 71 60 06", Haut=2250, Larg=1000),
    # "Grand jour avec barreaudage": three grille bars in front of the glass.
    "demo07.des": dict(GRAND_JOUR, Barreaudage=1, Check_PetitsBois=0, CheckJetEau=1, TOB=330, NB_TRbas=3,
                       Ep_barreaux=40, Rec_Barreaux=15,
                       Client="M. Chevalier", Essence="Chêne", Entreprise="Menuiserie Garnier",
                       Tel="01 99 00 70 07", Haut=2280, Larg=1060),
    # "Plein avec 4 panneaux", a leaf for an existing frame: the frame is not drawn.
    "demo08.des": dict(QUATRE_PANNEAUX, CheckJetEau=1, TOB=220, NB_TRbas=1, DesDormNon=1, PilB=110, PilH=110,
                       Client="Mme Rousseau", Essence="Chêne", Entreprise="Menuiserie Robin",
                       Tel="02 61 91 80 08", Haut=2100, Larg=930, AxeTRmil=1050),
    # "Plein avec panneau central".
    "demo09.des": dict(CENTRAL, CheckJetEau=1, TOB=220, NB_TRbas=1, PanneauCentral=420, TRpanCentral=110,
                       Client="M. Gauthier", Essence="Sipo", Entreprise="Atelier Perrin",
                       Tel="04 65 71 90 09", Haut=2250, Larg=1000, AxeTRmil=1100),
    # "Cintré avec 2 panneaux": an arch of radius 1050 over a 1060 leaf, frieze and glazing bars.
    "demo10.des": dict(DEUX_PANNEAUX, MOD_CINTRE=1, Rayon=1050, CheckJetEau=1, TOB=220, NB_TRbas=1,
                       CheckFrise=1, CheckPilB=1, CheckPilH=0, Check_PetitsBois=1, NB_PB_Horiz=1, NB_PB_Verti=1,
                       Client="M. et Mme Dumas", Essence="Chêne", Entreprise="Menuiserie Marchand",
                       Tel="05 36 49 10 10", Haut=2400, Larg=1060),
    # A full semicircle: radius half the width, one panel below the glass.
    "demo11.des": dict(UN_PANNEAU, MOD_CINTRE=1, Rayon=500, CheckJetEau=1,
                       Client="Mme Fontaine", Essence="Mélèze", Entreprise="Menuiserie Lemoine",
                       Tel="03 53 01 11 11", Haut=2500, Larg=1000),
    # A door with a fixed glazed side part; with the side part the lock is on the right.
    "demo12.des": dict(DEUX_PANNEAUX, MOD_TIERCE=1, FXla=420, FXpil=90, Check_FXto=1, FER_GP=1,
                       Client="M. Henry", Essence="Douglas", Entreprise="Menuiserie Rivière",
                       Tel="02 61 91 12 12", Haut=2250, Larg=950),
    # One panel and one glass under a transom without pilette.
    "demo13.des": dict(UN_PANNEAU, Check_IMP=1, Check_PilIMP=0, HaImp=400, Mimp=70, TBimp=70, THimp=70,
                       Client="Mme Mathieu", Essence="Frêne", Entreprise="Menuiserie Clément",
                       Tel="04 65 71 13 13", Haut=2200, Larg=900),
    # Two panels below, glazing bars above, straight frieze, opening "GP".
    "demo14.des": dict(DEUX_PANNEAUX, FER_GP=1, CheckFrise=1, Check_FriseDR=1, Frise=120,
                       Check_PetitsBois=1, NB_PB_Horiz=1, NB_PB_Verti=2, Larg_PB=25,
                       Client="M. Garcia", Essence="Méranti", Entreprise="Atelier Vincent",
                       Tel="01 99 00 14 14", Haut=2150, Larg=900),
    # A wide arched grand-jour door with two stacked bottom rails.
    "demo15.des": dict(GRAND_JOUR, MOD_CINTRE=1, Rayon=900, CheckJetEau=1, TOB=280, NB_TRbas=2,
                       Client="M. et Mme Morel", Essence="Chêne", Entreprise="Menuiserie Lucas",
                       Tel="05 36 49 15 15", Haut=2350, Larg=1200),
}


def number(v):
    # Period as decimal separator, no trailing zeros: 2280, 12.5.
    f = float(v)
    return str(int(f)) if f == int(f) else repr(f)


def value(v, kind):
    if kind == "t":
        assert '"' not in v
        return '"' + v + '"'
    if kind == "i":
        assert v == int(v)
        return str(int(v))
    return number(v)


def sheet_bytes(fields):
    unknown = set(fields) - set(BASE)
    assert not unknown, unknown
    d = dict(BASE, **fields)
    lines = [",".join(value(d[name], kind) for name, kind in line) for line in LINES]
    return "".join(l + "\r\n" for l in lines).encode("cp1252")


def main():
    data = pathlib.Path(__file__).resolve().parent.parent / "data"
    data.mkdir(exist_ok=True)
    for name, fields in SHEETS.items():
        (data / name).write_bytes(sheet_bytes(fields))


if __name__ == "__main__":
    main()
