#!/usr/bin/env bash
# The thermal estimate on the command line: the table and the JSON agree with the report, the options
# and the settings file change the inputs, values out of range and refused designs give no figure,
# and the draft declaration of performance reads back as text.
# Usage: thermique.sh VANTORA DATA_DIR WORKDIR
vantora=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work/config/vantora" || exit 1
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
py=/usr/bin/python3
key() { $py -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["thermique"]["Ud"] if "thermique" in d else d["Ud"])' "$1"; }

# The table, the JSON and the report's key give one figure.
"$vantora" thermique "$data/demo10.des" >"$work/table.txt" 2>"$work/err.txt" || fail "thermique : $(cat "$work/err.txt")"
grep -q "^Ud ≈ [0-9],[0-9][0-9] W/m²·K$" "$work/table.txt" || fail "pas de ligne Ud : $(cat "$work/table.txt")"
for terme in "Dormant et ouvrant" "Vitrages" "Panneaux" "Bords des vitrages" "Surface de la porte" "méthode simplifiée"; do
  grep -q "$terme" "$work/table.txt" || fail "le tableau ne dit pas « $terme »"
done
"$vantora" thermique "$data/demo10.des" --json >"$work/t.json" || fail "thermique --json"
"$vantora" report "$data/demo10.des" >"$work/r.json" 2>/dev/null || fail "report"
[ "$(key "$work/t.json")" = "$(key "$work/r.json")" ] || fail "report et thermique --json diffèrent"
$py - "$work/t.json" <<'PY' || fail "JSON incomplet ou incohérent"
import json, sys
d = json.load(open(sys.argv[1]))
for k in ["Ud", "A", "Af", "Ag", "Ap", "lg", "lp", "Uf", "Ug", "Up", "psi_g", "psi_p", "seuils"]:
    assert k in d, k
assert abs(d["Af"] + d["Ag"] + d["Ap"] - d["A"]) < 1e-5
assert [s["Ud_max"] for s in d["seuils"]] == [1.7, 2]
PY
ud=$(key "$work/t.json")
text=$(sed -n 's/^Ud ≈ \(.*\) W.*/\1/p' "$work/table.txt" | tr , .)
$py -c "import sys; assert abs(round($ud, 2) - $text) < 1e-9" || fail "table $text et JSON $ud diffèrent"

# An option replaces the setting for the run; the settings file is read.
"$vantora" thermique "$data/demo10.des" --json --ug 0,6 >"$work/ug.json" || fail "--ug 0,6"
$py -c "import json; assert json.load(open('$work/ug.json'))['Ug'] == 0.6 and json.load(open('$work/ug.json'))['Ud'] < $ud" ||
  fail "--ug ne baisse pas Ud"
printf '[General]\nthermique/ug=0.6\n' >"$work/config/vantora/vantora.conf"
"$vantora" thermique "$data/demo10.des" --json >"$work/conf.json" || fail "thermique avec réglages"
cmp -s "$work/ug.json" "$work/conf.json" || fail "les réglages du fichier ne sont pas pris"
rm "$work/config/vantora/vantora.conf"

# Values out of range are refused by name, with nothing on the output.
check_refused() {  # expected words, then the command's arguments
  local words=$1; shift
  if "$vantora" "$@" >"$work/out.txt" 2>"$work/err.txt"; then fail "$* accepté"; fi
  [ -s "$work/out.txt" ] && fail "$* écrit : $(cat "$work/out.txt")"
  grep -q "$words" "$work/err.txt" || fail "$* : le message ne dit pas « $words » : $(cat "$work/err.txt")"
}
check_refused "Ug" thermique "$data/demo10.des" --ug -1
check_refused "Ψg" thermique "$data/demo10.des" --psi-g 1.5
check_refused "n'est pas un nombre" thermique "$data/demo10.des" --up abc
printf '[General]\nthermique/panneau=27/0\n' >"$work/config/vantora/vantora.conf"
check_refused "λ" thermique "$data/demo10.des"
rm "$work/config/vantora/vantora.conf"
# A design the window refuses has no estimate.
{ head -2 "$data/demo01.des"; echo "2250,3000,0"; tail -n +4 "$data/demo01.des"; } >"$work/large.des"
check_refused "large.des" thermique "$work/large.des"
"$vantora" report "$work/large.des" >"$work/large.json" 2>/dev/null
$py -c "import json; assert json.load(open('$work/large.json'))['thermique'] is None" || fail "report : un Ud pour une porte refusée"

# The draft declaration: one A4 page carrying the estimate and every characteristic.
if "$vantora" export "$data/demo10.des" --dop "$work/dop.pdf" 2>"$work/err.txt"; then
  pdfinfo "$work/dop.pdf" | grep -q "^Pages: *1$" || fail "la déclaration n'a pas une page"
  pdfinfo "$work/dop.pdf" | grep -q "^Page size: .*(A4)" || fail "la déclaration n'est pas en A4"
  pdfinfo "$work/dop.pdf" | grep -q "^Title: .*déclaration des performances" || fail "titre du PDF absent"
  pdftotext -layout "$work/dop.pdf" "$work/dop.txt"
  for words in "PROJET" "DÉCLARATION DES PERFORMANCES" "Usage prévu" "Porte extérieure pour piétons" \
    "Menuiserie Marchand" "Résistance à la charge due au vent" "Étanchéité à l'eau" "Substances dangereuses" \
    "Résistance aux chocs" "dispositifs de sécurité" "Hauteur" "Capacité de déblocage" "Performance acoustique" \
    "transmission thermique Ud" "Propriétés de rayonnement" "Perméabilité à l'air" "NPD" \
    "≈ $(printf '%.2f' "$ud" | tr . ,) W/m²·K" "méthode simplifiée" "Signature"; do
    grep -q "$words" "$work/dop.txt" || fail "la déclaration ne dit pas « $words »"
  done
else
  fail "export --dop : $(cat "$work/err.txt")"
fi
check_refused "PDF" export "$data/demo10.des" --dop "$work/dop.svg"

# The dossier's fabrication sheet carries the same figure; the sheet printed alone does not.
"$vantora" export "$data/demo10.des" --dossier "$work/dossier.pdf" 2>/dev/null || fail "export --dossier"
pdftotext -f 2 -l 2 "$work/dossier.pdf" "$work/dossier.txt"
grep -q "PERFORMANCE THERMIQUE.*Ud ≈ $(printf '%.2f' "$ud" | tr . ,) W/m²·K" "$work/dossier.txt" ||
  fail "la fiche du dossier ne donne pas l'estimation"
"$vantora" export "$data/demo10.des" --sheet "$work/fiche.pdf" 2>/dev/null || fail "export --sheet"
pdftotext "$work/fiche.pdf" "$work/fiche.txt"
grep -q "PERFORMANCE THERMIQUE" "$work/fiche.txt" && fail "la fiche seule donne l'estimation"
[ -e "$work/dop.svg" ] && fail "une déclaration SVG a été écrite"
exit $failed
