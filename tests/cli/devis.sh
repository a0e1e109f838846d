#!/usr/bin/env bash
# The quote as a user runs it: numbered without repeats across runs and two programs at once, totals
# that are the sums of their lines, the VAT rates and the refusals in French, a price missing named,
# the PDF holding every mention a customer signs.
set -u
vantora=$1 data=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
fail() { echo "ÉCHEC : $*"; exit 1; }
py=/usr/bin/python3
export XDG_CONFIG_HOME="$out/config"
annee=$(date +%Y)

# No settings yet: the examples price the door, and say so.
"$vantora" devis "$data/demo01.des" --json > "$out/1.json" 2> "$out/1.err" || fail "devis d'exemple : $(cat "$out/1.err")"
grep -q "exemple" "$out/1.err" || fail "les prix d'exemple ne sont pas signalés : $(cat "$out/1.err")"
"$vantora" devis "$data/demo01.des" --json --tva 10 > "$out/2.json" || fail "devis à 10 %"
$py - "$out/1.json" "$out/2.json" "$annee" <<'PY' || fail "devis JSON"
import json, sys
from decimal import Decimal, ROUND_HALF_UP
def cents(x): return Decimal(str(x)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
a, b = (json.load(open(f)) for f in sys.argv[1:3])
assert a["numero"] == "DEV-%s-0001" % sys.argv[3], a["numero"]
assert b["numero"] == "DEV-%s-0002" % sys.argv[3], b["numero"]
for d, rate in ((a, "20"), (b, "10")):
    assert d["lignes"], d
    for l in d["lignes"]:
        assert set(l) == {"designation", "quantite", "unite", "prix_unitaire_ht", "total_ht", "taux_tva"}, l
        assert cents(Decimal(str(l["quantite"])) * Decimal(str(l["prix_unitaire_ht"]))) == cents(l["total_ht"]), l
    ht = sum(cents(l["total_ht"]) for l in d["lignes"])
    assert cents(d["total_ht"]) == ht, (d["total_ht"], ht)
    assert list(d["tva"]) == [rate], d["tva"]
    assert cents(d["tva"][rate]) == cents(ht * Decimal(rate) / 100), d["tva"]
    assert cents(d["total_ttc"]) == ht + cents(d["tva"][rate])
    assert cents(d["acompte"]) == cents(cents(d["total_ttc"]) * Decimal("0.30"))
assert b["attestation"] and not a["attestation"]
PY

# The rates that are refused, with their reasons, take no number.
# The door's Ud is its thermal estimate: over the threshold, 5.5 % is refused and says by how much.
ud=$("$vantora" thermique "$data/demo01.des" | sed -n 's/^Ud ≈ \([0-9,]*\) W.*/\1/p')
[ -n "$ud" ] || fail "pas d'estimation thermique de demo01"
"$vantora" devis "$data/demo01.des" --tva 5.5 > /dev/null 2> "$out/55.err"; code=$?
[ $code -eq 2 ] || fail "5,5 % au-dessus du seuil : code $code"
grep -q "^vantora devis : Le taux de TVA de 5,5 % ne s'applique pas : le Ud de la porte ($ud W/m².K) dépasse le seuil" \
  "$out/55.err" || fail "5,5 % au-dessus du seuil : $(cat "$out/55.err")"
"$vantora" devis "$data/demo01.des" --tva 7 > /dev/null 2> "$out/7.err"; code=$?
[ $code -eq 2 ] && grep -q "taux de TVA inconnu" "$out/7.err" || fail "taux 7 : $code $(cat "$out/7.err")"

# The joiner's own grid: a price the door needs is missing, and named.
"$vantora" report "$data/demo01.des" | $py -c 'import json,sys; print(json.load(sys.stdin)["sheet"]["Essence"])' > "$out/essence"
cat > "$XDG_CONFIG_HOME/vantora/devis.conf" <<CONF
[entreprise]
nom = Menuiserie Durand
forme_juridique = EURL
adresse = 3 chemin des Scieurs, 38000 Grenoble
siret = 732 829 320 00074
registre = RM 732 829 320
numero_tva = FR44732829320
assureur = Mutuelle des Artisans, contrat 42
couverture = France entière
paiement = à réception de facture
[tarifs]
taux_horaire = 50
seuil = 40
paumelle = 12
poignee = 60
jet_d_eau = 25
[serrures]
3 points = 150
[vitrages]
4/16/4 = 90
[panneaux]
Massif = 110
CONF
"$vantora" devis "$data/demo01.des" > /dev/null 2> "$out/manque.err"; code=$?
[ $code -eq 2 ] || fail "prix manquant : code $code"
grep -q "prix manquant dans la grille : prix du bois" "$out/manque.err" || fail "prix manquant : $(cat "$out/manque.err")"
printf '[bois]\n%s = 1500\n' "$(cat "$out/essence")" >> "$XDG_CONFIG_HOME/vantora/devis.conf"
"$vantora" devis "$data/demo01.des" --json --pdf "$out/devis.pdf" --adresse "5 rue Haute, 38100 Grenoble" \
  > "$out/3.json" 2> "$out/3.err" || fail "devis : $(cat "$out/3.err")"
grep -q "exemple" "$out/3.err" && fail "la grille du menuisier est dite d'exemple"
numero=$($py -c 'import json,sys; print(json.load(open(sys.argv[1]))["numero"])' "$out/3.json")
[ "$numero" = "DEV-$annee-0003" ] || fail "numéro après des refus : $numero"

# Every mention of the page.
client=$("$vantora" report "$data/demo01.des" | $py -c 'import json,sys; print(json.load(sys.stdin)["sheet"]["Client"])')
text=$(pdftotext "$out/devis.pdf" - 2>/dev/null) || fail "PDF illisible"
for mention in "DEVIS" "N° $numero" "Date :" "Valable jusqu'au" "Menuiserie Durand" "EURL" "3 chemin des Scieurs" \
  "SIRET 732 829 320 00074" "RM 732 829 320" "FR44732829320" "Client : $client" "5 rue Haute" "Adresse du chantier" \
  "Désignation" "Quantité" "P.U. HT" "Total HT" "TVA 20 %" "Total TTC" "Acompte" "Conditions de paiement : à réception" \
  "Assurance décennale : Mutuelle des Artisans" "France entière" "Devis reçu avant l'exécution des travaux" \
  "Signature" "Sens d'ouverture" "Essence" "Dimensions" "Ud"; do
  grep -qF -- "$mention" <<<"$text" || fail "le PDF ne dit pas « $mention »"
done
ttc=$($py -c 'import json,sys; d=json.load(open(sys.argv[1])); print(("%.2f" % d["total_ttc"]).replace(".", ","))' "$out/3.json")
grep -q "${ttc%,*}" <<<"$(tr -d ' ' <<<"$text")" || fail "le PDF ne donne pas le total TTC $ttc"
pdfinfo "$out/devis.pdf" | grep -q "^Title: *Devis $numero" || fail "titre du PDF"

# A SIRET whose key fails is refused.
sed -i 's/^siret = .*/siret = 732 829 320 00075/' "$XDG_CONFIG_HOME/vantora/devis.conf"
"$vantora" devis "$data/demo01.des" > /dev/null 2> "$out/siret.err"; code=$?
[ $code -eq 2 ] && grep -q "SIRET" "$out/siret.err" || fail "SIRET faux : $code $(cat "$out/siret.err")"
sed -i 's/^siret = .*/siret = 732 829 320 00074/' "$XDG_CONFIG_HOME/vantora/devis.conf"

# The dossier ends with the quote, numbered as the next one, for the customer to sign.
"$vantora" export "$data/demo01.des" --dossier "$out/dossier.pdf" --avec-devis 2> "$out/dossier.err" ||
  fail "dossier avec devis : $(cat "$out/dossier.err")"
dossier=$(pdftotext "$out/dossier.pdf" - 2>/dev/null)
for mention in "DEV-$annee-0004" "Devis reçu avant l'exécution des travaux" "Total TTC" "Menuiserie Durand"; do
  grep -qF -- "$mention" <<<"$dossier" || fail "le dossier ne dit pas « $mention »"
done
pdfinfo "$out/dossier.pdf" | grep -q "^Subject: *Élévation, fiche de fabrication et devis" || fail "sujet du dossier"
"$vantora" export "$data/demo01.des" --sheet "$out/fiche.pdf" --avec-devis 2> "$out/avec.err"; code=$?
[ $code -eq 2 ] && grep -q "avec-devis ne sert qu'avec --dossier" "$out/avec.err" || fail "--avec-devis sans dossier : $code"

# Two programs at once never share a number.
for k in 1 2; do
  (for i in 1 2 3 4 5 6; do "$vantora" devis "$data/demo01.des" --json; done > "$out/par-$k.json" 2>/dev/null) &
done
wait
$py - "$out/par-1.json" "$out/par-2.json" <<'PY' || fail "deux programmes à la fois"
import json, sys
nums = [json.loads(l)["numero"] for f in sys.argv[1:] for l in open(f)]
assert len(nums) == 12 and len(set(nums)) == 12, nums
PY
exit 0
