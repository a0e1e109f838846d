#!/usr/bin/env bash
# The exports for other tools, read back by those tools: SVG by rsvg-convert, PNG decoded, DXF by
# ezdxf and LibreCAD, the dossier by qpdf and pdfinfo, the CSV cut list by a CSV reader; several
# sheets at once; and the refusals, which leave no file and the previous one untouched.
# Usage: formats.sh VANTORA DATA_DIR WORKDIR
vantora=$1 data=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
a4() {  # the page size pdfinfo reports for every page of $1
  pdfinfo -f 1 -l 99 "$1" | sed -n 's/^Page *[0-9]* size: *//p'
}

# DXF of every shipped sheet at once: plain, transom, side part, arched, no frame (three page scales).
sheets=(ParamQMB01 demo01 demo02 demo03 demo04 demo05 demo06 demo07 demo08 demo09 demo10 demo11 demo12 demo13 demo14 demo15)
paths=()
for s in "${sheets[@]}"; do paths+=("$data/$s.des"); done
if "$vantora" export --elevation-dir "$work/dxf" --format dxf "${paths[@]}" >"$work/out.txt" 2>"$work/err.txt"; then
  [ "$(wc -l <"$work/out.txt")" = ${#sheets[@]} ] || fail "une ligne par fiche attendue : $(cat "$work/out.txt")"
  for s in "${sheets[@]}"; do
    "$vantora" report "$data/$s.des" >"$work/$s.json" 2>/dev/null
    $py "$here/dxf_check.py" "$work/dxf/$s.dxf" "$work/$s.json" || fail "$s.dxf refusé par ezdxf"
  done
  # LibreCAD writes the PDF beside the drawing.
  mkdir -p "$work/librecad" && cp "$work/dxf/demo12.dxf" "$work/librecad/"
  QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a "$work/librecad/demo12.dxf" >/dev/null 2>&1
  [ -s "$work/librecad/demo12.pdf" ] && pdfinfo "$work/librecad/demo12.pdf" >/dev/null 2>&1 ||
    fail "LibreCAD n'a pas fait de PDF du DXF"
else
  fail "l'export DXF a échoué : $(cat "$work/err.txt")"
fi

# The pieces of the cut list of every shipped sheet, plain and arched, ready for a nesting program.
for s in "${sheets[@]}"; do
  if "$vantora" export "$data/$s.des" --pieces "$work/$s-pieces.dxf" 2>"$work/err.txt"; then
    "$vantora" report "$data/$s.des" >"$work/$s-list.json" 2>/dev/null
    $py "$here/dxf_check.py" --pieces "$work/$s-pieces.dxf" "$work/$s-list.json" || fail "$s-pieces.dxf refusé"
  else
    fail "l'export des pièces de $s a échoué : $(cat "$work/err.txt")"
  fi
done

# SVG of both printed pages, rendered by librsvg, well-formed for xmllint, exactly A4, titled with
# the customer and model (so two exports of one sheet are the same file).
"$vantora" report "$data/demo10.des" >"$work/demo10.json" 2>/dev/null
client10=$($py -c 'import json,sys; print(json.load(open(sys.argv[1]))["sheet"]["Client"])' "$work/demo10.json")
for what in elevation sheet; do
  if "$vantora" export "$data/demo10.des" --$what "$work/$what.svg" 2>"$work/err.txt" &&
    "$vantora" export "$data/demo10.des" --$what "$work/$what-2.svg" 2>>"$work/err.txt"; then
    rsvg-convert "$work/$what.svg" -o "$work/$what-svg.png" 2>"$work/rsvg.txt" && [ -s "$work/$what-svg.png" ] ||
      fail "rsvg-convert refuse $what.svg : $(cat "$work/rsvg.txt")"
    xmllint --noout "$work/$what.svg" 2>"$work/xmllint.txt" || fail "xmllint refuse $what.svg : $(cat "$work/xmllint.txt")"
    grep -q '<svg[^>]* width="210mm" height="297mm"' "$work/$what.svg" || fail "$what.svg n'est pas en A4 exact"
    title=$(xmllint --xpath 'string(//*[local-name()="title"])' "$work/$what.svg" 2>/dev/null)
    [[ $title == "$client10 — "* ]] || fail "titre de $what.svg : « $title »"
    grep -q "font-family=\"'[^']*', serif\"" "$work/$what.svg" || fail "$what.svg : pas de police générique serif"
    cmp -s "$work/$what.svg" "$work/$what-2.svg" || fail "deux exports SVG de la même fiche diffèrent"
  else
    fail "l'export SVG ($what) a échoué : $(cat "$work/err.txt")"
  fi
done

# The single PDFs name the door and its maker, and their headings can be searched.
company10=$($py -c 'import json,sys; print(json.load(open(sys.argv[1]))["sheet"]["Entreprise"])' "$work/demo10.json")
for what in elevation sheet; do
  if "$vantora" export "$data/demo10.des" --$what "$work/$what.pdf" 2>"$work/err.txt"; then
    info=$(pdfinfo "$work/$what.pdf")
    grep -q "^Title: *$client10 — " <<<"$info" || fail "titre de $what.pdf : $(grep ^Title <<<"$info")"
    grep -q "^Author: *$company10$" <<<"$info" || fail "auteur de $what.pdf : $(grep ^Author <<<"$info")"
    grep -q "^Subject: *[^ ]" <<<"$info" || fail "$what.pdf n'a pas de sujet"
    heading="DESSIN D'UNE PORTE D'ENTREE EN BOIS MASSIF"
    [ $what = sheet ] && heading="FICHE DE FABRICATION"
    pdftotext "$work/$what.pdf" - 2>/dev/null | grep -qF "$heading" || fail "$what.pdf : « $heading » introuvable"
  else
    fail "l'export PDF ($what) a échoué : $(cat "$work/err.txt")"
  fi
done

# PNG: decoded in full, an A4 page at 300 dpi.
if "$vantora" export "$data/demo12.des" --elevation "$work/porte.png" 2>"$work/err.txt"; then
  $py - "$work/porte.png" <<'PY' || fail "porte.png ne se décode pas en A4 à 300 dpi"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat, head = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    assert zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])[0]
    if kind == b"IHDR": head = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT": idat += body
    pos += 12 + n
w, h, depth, colour = head
channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
assert (w, h) == (2480, 3508), (w, h)
assert len(zlib.decompress(idat)) == h * (1 + w * channels * depth // 8)
PY
else
  fail "l'export PNG a échoué : $(cat "$work/err.txt")"
fi

# The dossier: sound A4 pages, titled with the customer, by the company: the elevation, then the
# fabrication sheet, whose long cut list goes on over a second page (it has risen into the room
# under the sections first: a side part, a transom and grand cadres need more).
long="$here/../fixtures/sheets/long-list.des"
if "$vantora" export "$long" --dossier "$work/dossier.pdf" 2>"$work/err.txt"; then
  qpdf --check "$work/dossier.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf refuse le dossier : $(cat "$work/qpdf.txt")"
  info=$(pdfinfo "$work/dossier.pdf")
  grep -q "^Pages: *3$" <<<"$info" || fail "le dossier n'a pas trois pages"
  sizes=$(a4 "$work/dossier.pdf")
  [ "$(grep -c '595.* x 84[12]' <<<"$sizes")" = 3 ] || fail "les pages du dossier ne sont pas en A4 : $sizes"
  "$vantora" report "$long" >"$work/long.json" 2>/dev/null
  client=$($py -c 'import json,sys; print(json.load(open(sys.argv[1]))["sheet"]["Client"])' "$work/long.json")
  company=$($py -c 'import json,sys; print(json.load(open(sys.argv[1]))["sheet"]["Entreprise"])' "$work/long.json")
  grep -q "^Title: *Dossier $client$" <<<"$info" || fail "titre du dossier : $(grep ^Title <<<"$info")"
  grep -q "^Author: *$company$" <<<"$info" || fail "auteur du dossier : $(grep ^Author <<<"$info")"
  text=$(pdftotext "$work/dossier.pdf" - 2>/dev/null)
  for word in "non contractuelle" DESIGNATION; do
    grep -q "$word" <<<"$text" || fail "le dossier ne montre pas « $word »"
  done
else
  fail "l'export du dossier a échoué : $(cat "$work/err.txt")"
fi

# The cut list as CSV reads back as the rows of the report.
"$vantora" cutlist "$data/demo12.des" --csv >"$work/debit.csv" 2>/dev/null
"$vantora" report "$data/demo12.des" >"$work/demo12.json" 2>/dev/null
$py - "$work/debit.csv" "$work/demo12.json" <<'PY' || fail "le CSV ne redonne pas la liste de débit"
import csv, json, sys
# The total line closes the CSV; the report gives it apart.
rows = [r for r in csv.DictReader(open(sys.argv[1], encoding="utf-8", newline=""))
        if not r["DESIGNATION"].startswith("TOTAL")]
want = json.load(open(sys.argv[2], encoding="utf-8"))["cut_list"]
def value(k, v):
    if k in ("DESIGNATION", "REPERE"):
        return v
    return (float(v) if k in ("EP", "VOLUME") else int(v)) if v else 0
got = [{k: value(k, v) for k, v in r.items()} for r in rows]
# What the columns hold: a glazing unit's make-up and a curved piece's shape are the report's own.
want = [{k: v for k, v in row.items() if k in rows[0]} for row in want]
assert want and got == want, (got[:2], want[:2])
PY

# The spreadsheet form: in French, semicolons and a decimal comma after the mark of UTF-8 and the
# line naming the customer; the same rows as the plain CSV, the total line's figures in the locale
# too. In English, commas. Either reads whole under a spreadsheet's factory import settings, which
# split at commas, semicolons and tabs alike outside quotes.
for lang in fr_FR.UTF-8 en_US.UTF-8; do
  LC_ALL=$lang LANG=$lang "$vantora" cutlist "$data/demo12.des" --csv=tableur >"$work/tableur.csv" 2>"$work/err.txt" ||
    fail "cutlist --csv=tableur ($lang) : $(cat "$work/err.txt")"
  $py - "$work/tableur.csv" "$work/debit.csv" "$lang" <<'PY' || fail "le CSV pour tableur ($lang) ne redonne pas la liste de débit"
import csv, re, sys
raw = open(sys.argv[1], "rb").read()
assert raw.startswith(b"\xef\xbb\xbf"), raw[:10]
sep = ";" if sys.argv[3].startswith("fr") else ","
lines = raw[3:].decode("utf-8").split("\r\n")
def office_cells(line):
    cells, cell, quoted, i = [], "", False, 0
    while i < len(line):
        c = line[i]
        if c == '"' and quoted and line[i + 1:i + 2] == '"':
            cell += c
            i += 1
        elif c == '"':
            quoted = not quoted
        elif c in ",;\t" and not quoted:
            cells.append(cell)
            cell = ""
        else:
            cell += c
        i += 1
    return cells + [cell]
# The cells the locale's separator gives, and no more.
for line in lines[:-1]:
    assert office_cells(line) == next(csv.reader([line], delimiter=sep)), line
head = office_cells(lines[0])
assert head[0].startswith("Client : ") and head[1] == "Fiche : demo12.des" and head[2].startswith("Date : "), head
# A decimal comma in French, in the total line's words too; the plain CSV has a point.
number = re.compile(r"-?[0-9]+(,[0-9]+)?")
decimals = re.compile(r"([0-9]),([0-9])")
rows = [[c.replace(",", ".") if number.fullmatch(c) else decimals.sub(r"\1.\2", c) if c.startswith("TOTAL") else c
         for c in r] if sep == ";" else r
        for r in map(office_cells, lines[1:-1])]
assert sep == "," or any("," in c for r in map(office_cells, lines[1:-1]) for c in r), "pas de décimale"
plain = list(csv.reader(open(sys.argv[2], encoding="utf-8", newline="")))
assert rows == plain, (rows[:2], plain[:2])
PY
done

# Several sheets, one bad: the others are written, one line each, and the status says it failed.
if "$vantora" export --sheet-dir "$work/fiches" "$data/demo01.des" "$work/absente.des" "$data/demo02.des" \
  >"$work/out.txt" 2>"$work/err.txt"; then
  fail "une fiche absente parmi d'autres : code 0"
fi
[ -s "$work/fiches/demo01.pdf" ] && [ -s "$work/fiches/demo02.pdf" ] || fail "les bonnes fiches n'ont pas été écrites"
[ -e "$work/fiches/absente.pdf" ] && fail "un fichier a été écrit pour la fiche absente"
[ "$(wc -l <"$work/out.txt")" = 3 ] || fail "une ligne par fiche attendue : $(cat "$work/out.txt")"
grep -q "absente.des : échec" "$work/out.txt" || fail "l'échec n'est pas dit : $(cat "$work/out.txt")"

# Refusals: a message, a non-zero status, the previous file byte for byte, no temporary file left.
refused() {
  local what=$1 out=$2; shift 2
  mkdir -p "$work/refus" && rm -f "$work/refus/"* "$work/refus/".??* 2>/dev/null
  [ -n "$out" ] && printf 'ancien contenu\n' >"$work/refus/$out"
  "$vantora" export "$@" 2>"$work/err.txt" && fail "$what : l'export a réussi"
  grep -q "^vantora export : " "$work/err.txt" || fail "$what : pas de message : $(cat "$work/err.txt")"
  if [ -n "$out" ]; then
    [ "$(cat "$work/refus/$out")" = "ancien contenu" ] || fail "$what : le fichier précédent a changé"
  fi
  [ "$(ls -A "$work/refus" | grep -cv "^${out:-/}$")" = 0 ] || fail "$what : reste $(ls -A "$work/refus")"
}
refused "extension inconnue" "" "$data/demo01.des" --elevation "$work/refus/porte.txt"
refused "fiche absente (DXF)" porte.dxf "$work/absente.des" --elevation "$work/refus/porte.dxf"
refused "fiche absente (SVG)" porte.svg "$work/absente.des" --elevation "$work/refus/porte.svg"
refused "fiche absente (dossier)" dossier.pdf "$work/absente.des" --dossier "$work/refus/dossier.pdf"
refused "fiche de fabrication en DXF" "" "$data/demo01.des" --sheet "$work/refus/fiche.dxf"
refused "pièces en PDF" "" "$data/demo01.des" --pieces "$work/refus/pieces.pdf"
refused "fiche absente (pièces)" pieces.dxf "$work/absente.des" --pieces "$work/refus/pieces.dxf"
refused "dossier absent (PNG)" "" "$data/demo01.des" --elevation "$work/nulle/part/porte.png"
exit $failed
