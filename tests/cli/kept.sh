#!/usr/bin/env bash
# What a command writes never takes the place of what it did not make: a batch's following pages,
# the sheets it reads, two outputs through a link; a sheet's pages are written together or not at
# all; the settings the program does not understand stay; a command that cannot do what it was
# asked says so with status 2 and never hangs.
# Usage: kept.sh VANTORA DATA WORKDIR
vantora=$1 data=$2 work=$3
fixtures=$(cd "$(dirname "$0")/../fixtures/sheets" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
cd "$work" || exit 1
# The long list's fabrication sheet takes two pages (side part, transom and grand cadres), demo05's one.
cp "$fixtures/long-list.des" a.des
cp "$data/demo05.des" a-suite.des
title() { grep -o '<title>[^<]*' "$1" | head -1 | cut -c8-; }

# A batch reserves its following pages: another sheet named like one is numbered, in either order.
"$vantora" export --sheet-dir lot1 --format svg a.des a-suite.des >out.txt 2>err.txt || fail "lot a, a-suite : $(cat err.txt)"
[ "$(title lot1/a-suite.svg)" = "$(title lot1/a.svg) (suite)" ] || fail "lot a, a-suite : a-suite.svg n'est pas la suite de a"
[ "$(title lot1/a-suite-2.svg)" != "$(title lot1/a.svg)" ] || fail "lot a, a-suite : la deuxième fiche est perdue : $(ls lot1)"
grep -q "a-suite.des → lot1/a-suite-2.svg (« a-suite.svg » est la page suivante de a.des)" out.txt ||
  fail "lot a, a-suite : $(cat out.txt)"
"$vantora" export --sheet-dir lot2 --format png a-suite.des a.des >out.txt 2>err.txt || fail "lot a-suite, a : $(cat err.txt)"
[ "$(ls lot2 | tr '\n' ' ')" = "a-2-suite.png a-2.png a-suite.png " ] || fail "lot a-suite, a : $(ls lot2)"

# No output is a sheet the command reads, first page or following page.
mkdir -p lot3
cp "$data/demo02.des" lot3/y.pdf
cp lot3/y.pdf y-avant.pdf
cp a.des y.des
"$vantora" export --elevation-dir lot3 y.des lot3/y.pdf >out.txt 2>err.txt || fail "lot qui lit lot3/y.pdf : $(cat err.txt)"
cmp -s lot3/y.pdf y-avant.pdf || fail "lot qui lit lot3/y.pdf : la fiche lue a été remplacée"
cp a.des x-suite.svg
"$vantora" export x-suite.svg --sheet x.svg 2>err.txt && fail "export x-suite.svg --sheet x.svg : statut 0"
cmp -s x-suite.svg a.des || fail "export x-suite.svg --sheet x.svg : la fiche lue a été remplacée"
[ -e x.svg ] && fail "export x-suite.svg --sheet x.svg : la première page est écrite sans sa suite"

# A link in the folder never merges two outputs.
mkdir -p lot4 && ln -s a.pdf lot4/b.pdf
cp "$data/demo05.des" b.des
"$vantora" export --elevation-dir lot4 a.des b.des >out.txt 2>err.txt || fail "lot par un lien : $(cat err.txt)"
[ "$(ls lot4 | wc -l)" = 3 ] && [ -L lot4/b.pdf ] || fail "lot par un lien : $(ls -l lot4)"
grep -q "b.des → lot4/b-2.pdf (« b.pdf » mène au fichier de a.des)" out.txt || fail "lot par un lien : $(cat out.txt)"

# A sheet's pages are written together or not at all; a following page no longer of the document goes.
printf 'ancien' >t.svg
bash -c 'ulimit -f 40; exec "$@"' _ "$vantora" export a.des --sheet t.svg 2>err.txt && fail "feuille limitée : statut 0"
[ "$(cat t.svg)" = ancien ] && [ ! -e t-suite.svg ] || fail "feuille limitée : $(ls t*)"
ls -a | grep -q '\.tmp-' && fail "feuille limitée : un fichier temporaire est resté"
for ext in svg png; do
  "$vantora" export a.des --sheet "s.$ext" 2>/dev/null || fail "feuille $ext"
  cp "s-suite.$ext" "s-suite-3.$ext"
  printf 'à moi' >"s-suite-4.$ext"
  "$vantora" export a.des --sheet "s.$ext" 2>/dev/null || fail "feuille $ext"
  [ -e "s-suite.$ext" ] && [ ! -e "s-suite-3.$ext" ] || fail "feuille $ext : une page de trop est restée : $(ls s*)"
  [ "$(cat "s-suite-4.$ext")" = "à moi" ] || fail "feuille $ext : un fichier de l'utilisateur a été retiré"
done

# A sheet read only in part: every command says so; no workshop document is made from it.
: >vide.des
sed '3s/^[0-9]*/nan/' a.des >nan.des
for sheet in vide.des nan.des; do
  for cmd in "cutlist $sheet" "cutplan $sheet" "export $sheet --pieces p.dxf" "export $sheet --sheet f.pdf" \
    "export $sheet --dossier d.pdf"; do
    $vantora $cmd >out.txt 2>err.txt
    status=$?
    [ "$status" = 2 ] || fail "$cmd : statut $status"
    grep -q "n'a pas été lue en entier" err.txt || fail "$cmd : $(cat err.txt)"
  done
  "$vantora" cutplan --json "$sheet" >out.txt 2>/dev/null
  grep -q '"errors": \[\]' out.txt && fail "cutplan --json $sheet : aucune erreur"
  "$vantora" export "$sheet" --elevation e.pdf 2>err.txt || fail "élévation de $sheet : $(cat err.txt)"
  grep -q "valeur" err.txt || fail "élévation de $sheet : pas d'avertissement"
done
[ -e p.dxf ] || [ -e f.pdf ] || [ -e d.pdf ] && fail "un document d'atelier tiré d'une fiche incomplète"

# A value the window refuses as it is typed is refused from a sheet: its message, status 2, no file.
sed '5s/^[0-9]*/151/' a.des >md.des
sed '3s/^\([0-9]*\),[0-9]*/\1,1601/' a.des >larg.des
sed '5s/^\([0-9]*\),\([0-9]*\),[0-9]*/\1,\2,201/' a.des >bat.des
sed '6s/^[0-9]*/1e308/' a.des >frise.des
sed '4s/^\([0-9]*\),\([0-9]*\),[0-9]*/\1,\2,-5000/' a.des >jeu.des
for sheet in md larg bat frise jeu; do
  for cmd in "export $sheet.des --elevation v.pdf" "export $sheet.des --sheet v.svg" "cutplan $sheet.des" \
    "export $sheet.des --pieces v.dxf"; do
    [ $sheet = frise ] && [ "${cmd#cutplan}" != "$cmd" ] && continue
    [ $sheet = frise ] && [ "${cmd%--pieces v.dxf}" != "$cmd" ] && continue
    $vantora $cmd >/dev/null 2>err.txt
    status=$?
    [ "$status" = 2 ] || fail "$cmd : statut $status"
    grep -qE "Valeur maxi|Dimensions non valides|doit aller de 0 à 100 mm" err.txt || fail "$cmd : $(cat err.txt)"
  done
done
[ -e v.pdf ] || [ -e v.svg ] || [ -e v.dxf ] && fail "un fichier tiré d'une valeur refusée"

# One reading of the options for every command: "--" ends them, a repeated option, an extra sheet,
# an empty or absurd value or a format the command does not write is refused with its reason.
cp a.des ./-tiret.des
"$vantora" cutplan -- -tiret.des >/dev/null 2>err.txt || fail "cutplan -- -tiret.des : $(cat err.txt)"
for args in "cutlist -- --csv=tableur" "report -- --help" "cutplan a.des --kerf 3 --kerf 4" "cutplan a.des --pdf ''" \
  "cutplan a.des --pdf plan.svg" "cutplan a.des --allowance 1e308" "cutplan a.des --allowance 100000" \
  "cutplan a.des --stock 1e308" "cutplan a.des --json --json" "cutlist a.des --csv --csv" "cutlist a.des b.des" \
  "export a.des --elevation e1.pdf --elevation e2.pdf" "export --elevation-dir lot6 --format svg --format png a.des" \
  "export --elevation-dir lot6 --format x.pdf a.des"; do
  eval "timeout 60 \"\$vantora\" $args" >out.txt 2>err.txt
  status=$?
  [ "$status" = 2 ] || fail "$args : statut $status"
  [ -s err.txt ] || fail "$args : rien ne dit pourquoi"
  grep -q "^  vantora" out.txt && fail "$args : l'aide est affichée"
  grep -qE "Une barre de 0 mm|0 x 0" err.txt && fail "$args : $(cat err.txt)"
done
[ -e plan.svg ] || [ -e e1.pdf ] || [ -e e2.pdf ] || [ -e lot6/a.x.pdf ] && fail "un fichier écrit malgré le refus"

# A file protected from writing is replaced only with --force, as cp does.
for args in "export a.des --elevation ro.pdf" "export a.des --elevation ro.dxf" "cutplan a.des --pdf ro.pdf" \
  "--screenshot ro.png a.des" "export --elevation-dir lot7 --format svg a.des"; do
  mkdir -p lot7
  for f in ro.pdf ro.dxf ro.png lot7/a.svg; do rm -f "$f"; printf 'à garder' >"$f"; chmod 444 "$f"; done
  eval "\"\$vantora\" $args" >/dev/null 2>err.txt && fail "$args : statut 0 sur un fichier protégé"
  grep -q "protégé en écriture" err.txt || fail "$args : $(cat err.txt)"
  [ "$(cat ro.pdf ro.dxf ro.png lot7/a.svg)" = "à garderà garderà garderà garder" ] || fail "$args : un fichier protégé a été remplacé"
  eval "\"\$vantora\" $args --force" >/dev/null 2>err.txt || fail "$args --force : $(cat err.txt)"
done

# A format is one the command writes.
"$vantora" export --elevation-dir lot5 --format x.pdf a.des >/dev/null 2>err.txt && fail "--format x.pdf : statut 0"
[ -e lot5/a.x.pdf ] && fail "--format x.pdf : a.x.pdf écrit"

# The screenshot: an empty name, a sheet that cannot be read, a second sheet, another format.
for args in "--screenshot '' a.des" "--screenshot z.png -- absente.des" "--screenshot z.png a.des b.des" \
  "--screenshot z.png --screenshot y.png" "--screenshot z.pdf a.des"; do
  eval "timeout 60 \"\$vantora\" $args" >/dev/null 2>err.txt
  status=$?
  [ "$status" = 2 ] || fail "$args : statut $status"
  [ -s err.txt ] || fail "$args : rien ne dit pourquoi"
done
[ -e z.png ] && fail "--screenshot : une image écrite malgré le refus"
# Qt's own English lines stay out of a command's output.
env -u XDG_RUNTIME_DIR "$vantora" --screenshot z.png a.des 2>err.txt || fail "--screenshot : $(cat err.txt)"
[ -s err.txt ] && fail "--screenshot : $(cat err.txt)"

# The settings: a section of another version stays; a damaged file is set aside, not lost.
mkdir -p config/vantora
printf '[General]\ndernierDossier=/tmp\n\n[planDebit]\ntrait=3\n' >config/vantora/vantora.conf
"$vantora" --screenshot z.png a.des 2>err.txt || fail "réglages : $(cat err.txt)"
grep -q 'fichesRecentes=' config/vantora/vantora.conf || fail "réglages : la fiche n'a pas été retenue"
[ "$(sed -n '/^\[planDebit\]/,$p' config/vantora/vantora.conf)" = "$(printf '[planDebit]\ntrait=3')" ] ||
  fail "réglages : la section planDebit est perdue : $(cat config/vantora/vantora.conf)"
printf '\x00\x01binaire\xff' >config/vantora/vantora.conf
"$vantora" --screenshot z.png a.des 2>err.txt || fail "réglages illisibles : $(cat err.txt)"
aside=$(ls config/vantora | grep '^vantora.conf.illisible-')
[ -n "$aside" ] && [ "$(od -An -c "config/vantora/$aside" | tr -d ' \n')" = '\0001binaire377' ] ||
  fail "réglages illisibles : $(ls config/vantora)"
grep -q "mis de côté\|gardés dans" err.txt || fail "réglages illisibles : rien n'est dit : $(cat err.txt)"
# Names are bytes: a following page and a folder whose names are no text are written as given.
mkdir -p "d$(printf '\xff')"
"$vantora" export a.des --sheet "$(printf '\xff\xfe').svg" 2>err.txt || fail "nom non UTF-8 : $(cat err.txt)"
[ -s "$(printf '\xff\xfe')-suite.svg" ] || fail "nom non UTF-8 : la suite n'a pas gardé le nom : $(ls | grep suite)"
"$vantora" export a.des --sheet "d$(printf '\xff')/s.png" 2>err.txt || fail "dossier non UTF-8 : $(cat err.txt)"
[ -s "d$(printf '\xff')/s-suite.png" ] || fail "dossier non UTF-8 : $(ls "d$(printf '\xff')")"
"$vantora" export --sheet-dir "bs$(printf '\xff')" --format svg a.des >/dev/null 2>err.txt || fail "lot non UTF-8 : $(cat err.txt)"
[ -s "bs$(printf '\xff')/a-suite.svg" ] || fail "lot non UTF-8 : $(ls "bs$(printf '\xff')")"

# Every failure names its cause, once, in French.
"$vantora" report a.des >&- 2>err.txt && fail "report >&- : statut 0"
grep -q "erreur système" err.txt && fail "report >&- : $(cat err.txt)"
"$vantora" cutplan a.des >/dev/full 2>err.txt && fail "cutplan >/dev/full : statut 0"
[ "$(grep -c "sortie standard" err.txt)" = 1 ] || fail "cutplan >/dev/full : $(cat err.txt)"
for cmd in "export a.des --elevation limite.dxf" "export a.des --dossier limite.pdf --avec-plan"; do
  bash -c 'ulimit -f 20; exec "$@"' _ $vantora $cmd 2>err.txt && fail "$cmd au-delà de la taille permise : statut 0"
  grep -q "fichier trop grand" err.txt || fail "$cmd au-delà de la taille permise : « $(cat err.txt) »"
done
mkdir -p config/vantora && rm -f config/vantora/vantora.conf && mkfifo config/vantora/vantora.conf
timeout 60 "$vantora" --screenshot z.png a.des 2>err.txt || fail "réglages en tube : $(cat err.txt)"
grep -q "indiquez un fichier à écrire" err.txt && fail "réglages en tube : $(cat err.txt)"
grep -q "pas un fichier ordinaire" err.txt || fail "réglages en tube : $(cat err.txt)"
rm -f config/vantora/vantora.conf

# A batch ended by a signal leaves no temporary file; one killed outright leaves some, which the
# next batch into that folder removes, and only those.
mkdir -p lot8
for i in $(seq 1 400); do cp a.des "lot8/s$i.des"; done
for sig in TERM INT KILL; do
  rm -rf lot9
  "$vantora" export --elevation-dir lot9 lot8/*.des >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do [ -n "$(ls lot9 2>/dev/null)" ] && break; sleep 0.05; done
  kill -$sig $pid
  wait $pid
  status=$?
  [ "$status" -gt 128 ] || fail "lot interrompu par SIG$sig : statut $status (fini avant le signal ?)"
  left=$(ls -a lot9 | grep -c '\.tmp-')
  [ "$sig" = KILL ] || [ "$left" = 0 ] || fail "lot interrompu par SIG$sig : $left fichiers temporaires restés"
done
printf 'à un autre' >lot9/.autre.pdf.tmp-abcdef
"$vantora" export --elevation-dir lot9 a.des >/dev/null 2>err.txt || fail "lot après SIGKILL : $(cat err.txt)"
[ "$(ls -a lot9 | grep '\.tmp-')" = .autre.pdf.tmp-abcdef ] || fail "lot après SIGKILL : $(ls -a lot9 | grep '\.tmp-')"
exit $failed
