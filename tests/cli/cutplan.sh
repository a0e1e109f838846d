#!/usr/bin/env bash
# The cutting plan as a user runs it: JSON that places every piece of the cut lists once, bad input
# refused in French with status 2, a refused sheet named while the others are planned, the PDF.
set -u
vantora=$1 data=$2 out=$3
mkdir -p "$out"
fail() { echo "ÉCHEC : $*"; exit 1; }
py=/usr/bin/python3

"$vantora" cutplan "$data/demo01.des" "$data/demo10.des" --json > "$out/plan.json" || fail "plan de deux fiches"
want=0
for s in demo01 demo10; do
  n=$("$vantora" cutlist "$data/$s.des" --csv | $py -c 'import csv,sys; print(sum(int(r["NB"]) for r in csv.DictReader(sys.stdin) if r["NB"]))')
  want=$((want + n))
done
$py - "$out/plan.json" "$want" <<'PY' || fail "le JSON ne place pas chaque pièce une fois"
import json, sys
plan = json.load(open(sys.argv[1]))
pieces = sum(len(b["pieces"]) for s in plan["sections"] for b in s["bars"])
glass = sum(g["count"] for g in plan["glass"])
assert pieces + glass + sum(p["count"] for p in plan["panels"]) == int(sys.argv[2]), (pieces, sys.argv[2])
for s in plan["sections"]:
    assert s["lower_bound"] <= s["bars_total"] == len(s["bars"])
    for b in s["bars"]:
        used = 2 * 20 + 4 + sum(p["length"] + 4 for p in b["pieces"])
        assert used <= b["length"], b
        assert abs(b["length"] - 20 - 4 - sum(p["length"] + 4 for p in b["pieces"]) - b["offcut"]) < 1e-6, b
assert "costs" not in plan
PY

err=$("$vantora" cutplan "$data/demo01.des" --stock 2000 2>&1 >/dev/null); code=$?
[ $code -eq 2 ] || fail "pièce trop longue : code $code"
echo "$err" | grep -q "La pièce « MONTANTS DORMANTS » (2297 mm) est plus longue que la plus longue barre (2000 mm)." \
  || fail "pièce trop longue : $err"
for bad in "--kerf 0" "--kerf -3" "--stock 0,3000" "--trim -1" "--kerf quatre"; do
  # shellcheck disable=SC2086
  "$vantora" cutplan "$data/demo01.des" $bad > "$out/bad.txt" 2> "$out/bad.err"; code=$?
  [ $code -eq 2 ] || fail "$bad : code $code"
  [ -s "$out/bad.txt" ] && fail "$bad : un plan a été écrit"
  grep -q "^vantora cutplan : " "$out/bad.err" || fail "$bad : pas de message"
done

"$vantora" cutplan "$data/demo01.des" "$out/absente.des" --json > "$out/partiel.json" 2> "$out/partiel.err"; code=$?
[ $code -eq 2 ] || fail "fiche absente : code $code"
grep -q "absente.des" "$out/partiel.err" || fail "fiche absente non nommée"
$py -c 'import json,sys; p=json.load(open(sys.argv[1])); assert p["sections"]' "$out/partiel.json" || fail "les autres fiches ne sont pas planifiées"

"$vantora" cutplan "$data/demo01.des" "$data/demo05.des" --pdf "$out/plan.pdf" > /dev/null || fail "PDF"
head -c 5 "$out/plan.pdf" | grep -q "%PDF-" || fail "le PDF n'en est pas un"
"$vantora" cutplan "$data/demo01.des" --pdf "$data/demo01.des" > /dev/null 2>&1 && fail "la fiche lue écrasée par le PDF"
head -c 1 "$data/demo01.des" | grep -q "%" && fail "la fiche lue a changé"

# The dossier gains the plan's pages when asked, and only the dossier takes the option.
"$vantora" export "$data/demo01.des" --dossier "$out/dossier.pdf" --avec-plan || fail "dossier avec plan"
pages=$(pdfinfo "$out/dossier.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -ge 3 ] || fail "dossier avec plan : $pages pages"
pdftotext "$out/dossier.pdf" - | grep -q "PLAN DE DEBIT" || fail "dossier sans le plan"
subject=$(pdfinfo "$out/dossier.pdf" | sed -n 's/^Subject: *//p')
[[ $subject == *"plan de débit"* ]] || fail "le sujet du dossier avec plan ne le dit pas : « $subject »"
"$vantora" export "$data/demo01.des" --sheet "$out/fiche.pdf" --avec-plan 2>/dev/null && fail "--avec-plan sans dossier"
exit 0
