#!/usr/bin/env bash
# The cutting plan as a user runs it: JSON that places every piece of the cut lists once, bad input
# refused in French with status 2, a refused sheet named while the others are planned, a piece no
# bar holds named while the rest is planned, each piece traced to its door, the objective and its
# proof, prices, the PDF and the labels.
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

# A piece no bar holds is named with its sheet and its door's mark; every other piece is planned.
# Every shipped sheet together: each section bought has its thickness, each glazing unit its make-up.
"$vantora" cutplan "$data"/demo*.des --json > "$out/tout.json" || fail "plan des fiches livrées"
$py - "$out/tout.json" <<'PY' || fail "une section de 0 mm ou un vitrage sans composition"
import json, sys
plan = json.load(open(sys.argv[1]))
assert plan["sections"] and all(s["ep"] > 0 for s in plan["sections"]), [s["larg"] for s in plan["sections"] if s["ep"] <= 0]
assert plan["glass"] and all(g["ep"] > 0 and g["composition"] for g in plan["glass"])
PY

"$vantora" cutplan "$data/demo01.des" --stock 2000 --json > "$out/court.json" 2> "$out/court.err"; code=$?
[ $code -eq 2 ] || fail "pièce trop longue : code $code"
grep -q "^vantora cutplan : demo01.des : la pièce 1-A « MONTANTS DORMANTS » (2297 mm) est plus longue que la plus longue barre (2000 mm) : elle n'est pas dans le plan.$" \
  "$out/court.err" || fail "pièce trop longue : $(cat "$out/court.err")"
n=$("$vantora" cutlist "$data/demo01.des" --csv | $py -c 'import csv,sys; print(sum(int(r["NB"]) for r in csv.DictReader(sys.stdin) if r["NB"]))')
$py - "$out/court.json" "$n" <<'PY' || fail "pièces perdues avec --stock 2000"
import json, sys
plan = json.load(open(sys.argv[1]))
placed = sum(len(b["pieces"]) for s in plan["sections"] for b in s["bars"])
named = len(plan["errors"])
others = sum(g["count"] for g in plan["glass"]) + sum(p["count"] for p in plan["panels"])
assert placed + named + others == int(sys.argv[2]), (placed, named, others, sys.argv[2])
assert any("1-B" == p["repere"] and p["length"] == 1020 for s in plan["sections"] for b in s["bars"] for p in b["pieces"])
PY

# Files that are not quite sheets are refused by name, never planned as a door.
: > "$out/vide.des"
printf '2280\n1100\n\0\1\2' > "$out/coupee.des"
for bad in vide coupee; do
  "$vantora" cutplan "$out/$bad.des" --json > "$out/bad.json" 2> "$out/bad.err"; code=$?
  [ $code -eq 2 ] || fail "$bad.des : code $code"
  grep -q "$bad.des » n'a pas été lue en entier" "$out/bad.err" || fail "$bad.des : $(cat "$out/bad.err")"
  $py -c 'import json,sys; p=json.load(open(sys.argv[1])); assert not p["sections"] and not p["portes"]' "$out/bad.json" \
    || fail "$bad.des planifiée"
done

# Doors told apart: numbered, each piece's mark with its door's number; a sheet made three times.
mkdir -p "$out/a" "$out/b"
cp "$data/demo01.des" "$out/a/porte.des"
cp "$data/demo10.des" "$out/b/porte.des"
"$vantora" cutplan "$out/a/porte.des" "$out/b/porte.des:3" --json > "$out/portes.json" || fail "deux portes du même nom"
$py - "$out/portes.json" <<'PY' || fail "portes non distinguées"
import json, sys
plan = json.load(open(sys.argv[1]))
portes = plan["portes"]
assert [p["numero"] for p in portes] == [1, 2], portes
assert portes[0]["fiche"] != portes[1]["fiche"] and portes[1]["quantite"] == 3, portes
for s in plan["sections"]:
    for b in s["bars"]:
        for p in b["pieces"]:
            assert p["repere"].startswith(str(p["door"]) + "-"), p
            assert p["sheet"] == portes[p["door"] - 1]["fiche"], p
PY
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

# Offcuts in stock: cut first, the pieces they take not bought; a stock file that does not read refused.
printf 'essence;ep;larg;longueur;nb\nChêne;68;70;2400;1\n' > "$out/chutes.csv"
"$vantora" cutplan "$data/demo01.des" --chutes "$out/chutes.csv" --json > "$out/chutes.json" || fail "chutes"
$py - "$out/chutes.json" "$n" <<'PY' || fail "chutes du stock"
import json, sys
plan = json.load(open(sys.argv[1]))
used = [b for s in plan["sections"] for b in s.get("stock_offcuts_used", [])]
assert len(used) == 1 and used[0]["length"] == 2400 and used[0]["pieces"][0]["repere"] == "1-A", used
placed = sum(len(b["pieces"]) for s in plan["sections"] for b in s["bars"] + s.get("stock_offcuts_used", []))
others = sum(g["count"] for g in plan["glass"]) + sum(p["count"] for p in plan["panels"])
assert placed + others == int(sys.argv[2]), (placed, others)
PY
printf 'Chêne;68;70;deux mille;1\n' > "$out/chutes-mauvaises.csv"
"$vantora" cutplan "$data/demo01.des" --chutes "$out/chutes-mauvaises.csv" > "$out/bad.txt" 2> "$out/bad.err" && fail "chutes illisibles acceptées"
grep -q "ligne 1 des chutes" "$out/bad.err" || fail "chutes illisibles : $(cat "$out/bad.err")"

# For a French spreadsheet: byte-order mark, semicolons, decimal commas quoted.
LC_ALL=fr_FR.UTF-8 "$vantora" cutplan "$data/demo01.des" --kerf 3.5 --csv=tableur > "$out/tableur.csv" || fail "tableur"
head -c 3 "$out/tableur.csv" | od -An -tx1 | grep -q "ef bb bf" || fail "tableur sans BOM"
sed -n 2p "$out/tableur.csv" | grep -q "^ESSENCE;EP;LARG;" || fail "tableur sans points-virgules"
grep -q '"[0-9]*,5"' "$out/tableur.csv" || fail "tableur : virgules décimales non protégées"
# The glass order for the glazier's spreadsheet, the same way.
LC_ALL=fr_FR.UTF-8 "$vantora" cutplan "$data/demo01.des" "$data/demo10.des" --csv=tableur --vitrages > "$out/vitrages.csv" \
  || fail "vitrages"
head -c 3 "$out/vitrages.csv" | od -An -tx1 | grep -q "ef bb bf" || fail "vitrages sans BOM"
sed -n 1p "$out/vitrages.csv" | grep -q "Commande de vitrages" || fail "vitrages : $(head -2 "$out/vitrages.csv")"
sed -n 2p "$out/vitrages.csv" | grep -q "^FICHE;DESIGNATION;REPERE;NB;" || fail "vitrages sans points-virgules"
grep -q '^"demo10.des";.*;"2-' "$out/vitrages.csv" || fail "vitrages : repères sans porte"
"$vantora" cutplan "$data/demo01.des" --vitrages > /dev/null 2>&1 && fail "--vitrages sans --csv accepté"

"$vantora" cutplan "$data/demo01.des" "$data/demo05.des" --pdf "$out/plan.pdf" > "$out/plan.out" || fail "PDF"
head -c 5 "$out/plan.pdf" | grep -q "%PDF-" || fail "le PDF n'en est pas un"
[ -s "$out/plan.out" ] && fail "--pdf écrit aussi le plan sur la sortie standard"
pdfinfo "$out/plan.pdf" | grep -q "^Subject: *Plan de débit" || fail "le PDF n'a pas de sujet"
pdftotext "$out/plan.pdf" - | grep -q "Porte 2 : demo05.des" || fail "le PDF ne nomme pas les portes"
"$vantora" cutplan "$data/demo01.des" --pdf "$data/demo01.des" > /dev/null 2>&1 && fail "la fiche lue écrasée par le PDF"
head -c 1 "$data/demo01.des" | grep -q "%" && fail "la fiche lue a changé"

# The objective: the least length by default, the fewest bars or the least price when asked; every
# section says whether its plan is proven and gives its bound. Prices from a file show in the purchase.
for objectif in "" barres longueur; do
  "$vantora" cutplan "$data/demo01.des" "$data/demo10.des" ${objectif:+--objectif $objectif} --json > "$out/objectif.json" \
    || fail "objectif « $objectif »"
  $py - "$out/objectif.json" "${objectif:-longueur}" <<'PY' || fail "objectif « $objectif » : $(head -c 300 "$out/objectif.json")"
import json, sys
plan = json.load(open(sys.argv[1]))
for s in plan["sections"]:
    assert s["objective"] == sys.argv[2], s["objective"]
    value = len(s["bars"]) if sys.argv[2] == "barres" else sum(b["length"] for b in s["bars"])
    assert s["objective_value"] == value and s["objective_bound"] <= value, s
    # Proven, the plan reaches its bound.
    assert not s["optimal"] or s["objective_bound"] == value, s
# A door's sections are proven.
assert all(s["optimal"] for s in plan["sections"]), [s["objective_bound"] for s in plan["sections"] if not s["optimal"]]
PY
done
printf 'essence;ep;larg;longueur;prix;unite\nChêne;;;;12,50;m\nChêne;68;130;6000;60;barre\n' > "$out/prix.csv"
"$vantora" cutplan "$data/demo01.des" --prix "$out/prix.csv" > "$out/prix.txt" || fail "prix"
grep -q "^  À acheter : 1 × 6000 à 60 €$" "$out/prix.txt" || fail "prix à la barre : $(cat "$out/prix.txt")"
grep -q "^  Moindre prix : 60 €, optimum prouvé (borne 60 €)$" "$out/prix.txt" || fail "objectif du prix non dit"
grep -q "à 25 € (12,5 €/m)" "$out/prix.txt" || fail "prix au mètre : $(cat "$out/prix.txt")"
printf 'Chêne;68;130;6000;soixante;barre\n' > "$out/prix-mauvais.csv"
"$vantora" cutplan "$data/demo01.des" --prix "$out/prix-mauvais.csv" > "$out/bad.txt" 2> "$out/bad.err" && fail "prix illisibles acceptés"
grep -q "ligne 1 des prix" "$out/bad.err" || fail "prix illisibles : $(cat "$out/bad.err")"
"$vantora" cutplan "$data/demo01.des" --objectif moins > /dev/null 2> "$out/bad.err" && fail "objectif inconnu accepté"
grep -q "n'est pas un objectif connu" "$out/bad.err" || fail "objectif inconnu : $(cat "$out/bad.err")"

# One label per piece placed on a bar, 24 to an A4 sheet, and nothing else on standard output.
"$vantora" cutplan "$data/demo01.des" "$data/demo10.des" --etiquettes "$out/etiquettes.pdf" > "$out/etiquettes.out" \
  || fail "étiquettes"
[ -s "$out/etiquettes.out" ] && fail "--etiquettes écrit aussi le plan sur la sortie standard"
pieces=$($py -c 'import json,sys; p=json.load(open(sys.argv[1])); print(sum(len(b["pieces"]) for s in p["sections"] for b in s["bars"]))' "$out/plan.json")
pages=$(pdfinfo "$out/etiquettes.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -eq $(((pieces + 23) / 24)) ] || fail "étiquettes : $pages pages pour $pieces pièces"
marks=$(pdftotext -raw "$out/etiquettes.pdf" - | tr -d "\f" | grep -cE "^[12]-[A-Z]+ ")
[ "$marks" -eq "$pieces" ] || fail "étiquettes : $marks repères pour $pieces pièces"
"$vantora" cutplan "$data/demo01.des" --etiquettes "$out/etiquettes.png" > /dev/null 2>&1 && fail "étiquettes en PNG acceptées"

# The plan's window drawn offscreen, with the sheets given; several sheets only for the plan.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$vantora" --screenshot "$out/fenetre-plan.png" --plan-de-debit "$data/demo01.des" "$data/demo10.des" 2> "$out/ecran.err" \
  || fail "capture du plan : $(cat "$out/ecran.err")"
"$vantora" --screenshot "$out/fenetre.png" "$data/demo01.des" 2> "$out/ecran.err" || fail "capture : $(cat "$out/ecran.err")"
head -c 4 "$out/fenetre-plan.png" | grep -q "PNG" || fail "la capture du plan n'est pas un PNG"
cmp -s "$out/fenetre.png" "$out/fenetre-plan.png" && fail "la capture montre la fenêtre principale, pas le plan"
"$vantora" --screenshot "$out/deux.png" "$data/demo01.des" "$data/demo10.des" 2> /dev/null && fail "deux fiches sans --plan-de-debit"

# The dossier gains the plan's pages when asked, and only the dossier takes the option.
"$vantora" export "$data/demo01.des" --dossier "$out/dossier.pdf" --avec-plan || fail "dossier avec plan"
pages=$(pdfinfo "$out/dossier.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -ge 3 ] || fail "dossier avec plan : $pages pages"
pdftotext "$out/dossier.pdf" - | grep -q "PLAN DE DEBIT" || fail "dossier sans le plan"
subject=$(pdfinfo "$out/dossier.pdf" | sed -n 's/^Subject: *//p')
[[ $subject == *"plan de débit"* ]] || fail "le sujet du dossier avec plan ne le dit pas : « $subject »"
"$vantora" export "$data/demo01.des" --sheet "$out/fiche.pdf" --avec-plan 2>/dev/null && fail "--avec-plan sans dossier"
exit 0
