#!/usr/bin/env bash
# The printed pages of the doors at the edges of what the program accepts (the widest with side
# part and transom, the tallest, frame not drawn, arched) and of a shipped sheet, read back as a
# reader of the paper would: every word inside the page frame, no two words over each other, the
# scale printed one of the page's. The fabrication sheet's window of the widest door is drawn too.
# Usage: pages.sh VANTORA DATA_DIR WORKDIR
vantora=$1 data=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
for tool in pdftotext "$py"; do
  command -v "$tool" >/dev/null || { echo "$tool absent : test sauté"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }

# A sheet with some values changed: `variant OUT BASE LINE:INDEX=VALUE …`, values counted from 1 on
# their line. The sheets are Windows text, lines ended by CR LF.
variant() {
  local out=$1 base=$2
  shift 2
  awk -v sets="$*" 'BEGIN { FS = OFS = ","; n = split(sets, s, " ") }
    { sub(/\r$/, "")
      for (k = 1; k <= n; k++) { split(s[k], a, /[:=]/); if (NR == a[1]) $(a[2]) = a[3] }
      printf "%s\r\n", $0 }' "$data/$base.des" >"$work/$out.des"
}
# Line 3: height, width. Line 11: arched, radius. Line 13: side part. Line 18: transom. Line 19:
# frame not drawn.
variant large demo12 3:1=2300 3:2=1600 18:1=1
variant haute ParamQMB01 3:1=3000
variant sans_dormant ParamQMB01 3:1=2290 3:2=1400 19:1=1
variant cintree demo10 3:1=2300 3:2=1600 11:2=1600
cp "$data/demo15.des" "$work/demo15.des"

for door in large haute sans_dormant cintree demo15; do
  for what in elevation sheet; do
    pdf="$work/$door-$what.pdf"
    if "$vantora" export "$work/$door.des" --$what "$pdf" 2>"$work/err.txt"; then
      grep -q "dépasse" "$work/err.txt" && fail "$door ($what) : $(cat "$work/err.txt")"
      pdftotext -bbox "$pdf" "$work/$door-$what.html" || { fail "pdftotext ne lit pas $pdf"; continue; }
      $py "$here/page_words.py" "$pdf" "$work/$door-$what.html" >"$work/words.txt" ||
        fail "$door ($what) :"$'\n'"$(cat "$work/words.txt")"
    else
      fail "l'export de $door ($what) a échoué : $(cat "$work/err.txt")"
    fi
  done
done

# A cut list too long for one page, exported as pictures: the first page in the file asked for, the
# rest in "-suite" beside it, both whole A4 pages, the second titled as the sheet's continuation.
# A list that fits writes one picture only.
cp "$here/../fixtures/sheets/long-list.des" "$work/longue.des"
rm -f "$work/longue-fiche"*
for ext in png svg; do
  if "$vantora" export "$work/longue.des" --sheet "$work/longue-fiche.$ext" 2>"$work/err.txt"; then
    [ -s "$work/longue-fiche-suite.$ext" ] || fail "la fiche longue en $ext n'a pas écrit sa suite"
    grep -q "longue-fiche-suite.$ext" "$work/err.txt" || fail "la suite en $ext n'est pas annoncée : $(cat "$work/err.txt")"
  else
    fail "l'export de la fiche longue en $ext a échoué : $(cat "$work/err.txt")"
  fi
done
file "$work/longue-fiche-suite.png" | grep -q "2480 x 3508" || fail "la suite PNG n'est pas une page A4 : $(file "$work/longue-fiche-suite.png")"
grep -q "<title>[^<]*(suite)</title>" "$work/longue-fiche-suite.svg" || fail "la suite SVG n'est pas titrée comme telle"
grep -q 'width="210mm" height="297mm"' "$work/longue-fiche-suite.svg" || fail "la suite SVG n'est pas une page A4"
if "$vantora" export "$data/demo15.des" --sheet "$work/courte.png" 2>"$work/err.txt"; then
  [ -e "$work/courte-suite.png" ] && fail "une fiche d'une page a écrit une suite"
else
  fail "l'export de demo15 en PNG a échoué : $(cat "$work/err.txt")"
fi

# The fabrication sheet's window of the widest door, drawn offscreen.
if QT_QPA_PLATFORM=offscreen "$vantora" --screenshot "$work/fiche.png" --fiche-de-fabrication "$work/large.des" \
  2>"$work/err.txt"; then
  [ -s "$work/fiche.png" ] || fail "la capture de la fiche de fabrication est vide"
else
  fail "la capture de la fiche de fabrication a échoué : $(cat "$work/err.txt")"
fi
exit $failed
