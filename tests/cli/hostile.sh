#!/usr/bin/env bash
# The command line used as a hostile user would: standard output that cannot be written, two sheets
# of one name in a batch, names that begin with a dash or hold a line break or bytes that are no
# text, texts with control characters in an SVG, outputs through links, a FIFO or a link in place
# of the settings. Nothing is lost, nothing that failed is reported done, nothing hangs, and every
# reason is French.
# Usage: hostile.sh VANTORA SHEET WORKDIR
vantora=$1 sheet=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
english() { grep -qiE "no space|unknown error|read-only file|not a directory|permission denied|file exists" "$1"; }
cp "$sheet" "$work/x.des"

# Standard output that cannot be written is a failure, whichever command wrote it.
expect2() {
  local what=$1
  shift
  timeout 120 "$@" 2>"$work/err.txt"
  local status=$?
  [ "$status" = 2 ] || fail "$what : statut $status au lieu de 2"
  grep -q "sortie standard" "$work/err.txt" || fail "$what : pas de message : $(cat "$work/err.txt")"
  english "$work/err.txt" && fail "$what : message en anglais : $(cat "$work/err.txt")"
}
expect2 "cutlist sur /dev/full" bash -c 'exec "$@" >/dev/full' _ "$vantora" cutlist "$work/x.des"
expect2 "cutlist --csv sur /dev/full" bash -c 'exec "$@" >/dev/full' _ "$vantora" cutlist "$work/x.des" --csv
# A list added to a file near the size limit (1 KiB) crosses it.
head -c 900 /dev/zero >"$work/liste.txt"
expect2 "cutlist au-delà de la taille permise" bash -c 'ulimit -f 1; exec "$@" >>"$0"' "$work/liste.txt" \
  "$vantora" cutlist "$work/x.des"
expect2 "export par lot sur /dev/full" bash -c 'exec "$@" >/dev/full' _ \
  "$vantora" export --elevation-dir "$work/lot0" --format dxf "$work/x.des"

# Two sheets of one name, from two folders or in two cases: three outputs, each line says which.
mkdir -p "$work/a" "$work/b"
cp "$sheet" "$work/a/x.des"
cp "$sheet" "$work/b/x.des"
cp "$sheet" "$work/b/X.DES"
if "$vantora" export --elevation-dir "$work/lot" --format dxf "$work/a/x.des" "$work/b/x.des" "$work/b/X.DES" \
  >"$work/out.txt" 2>"$work/err.txt"; then
  [ "$(ls "$work/lot" | wc -l)" = 3 ] || fail "lot de même nom : $(ls "$work/lot")"
  grep -q "b/x.des → .*/lot/x-2.dxf (« x.dxf » est déjà celui de .*a/x.des)" "$work/out.txt" ||
    fail "lot de même nom : la ligne de la deuxième fiche ne le dit pas : $(cat "$work/out.txt")"
  grep -q "X.DES → .*/lot/X-3.dxf" "$work/out.txt" || fail "lot de même nom : $(cat "$work/out.txt")"
else
  fail "lot de même nom : $(cat "$work/err.txt")"
fi

# "--" ends the options: a sheet whose name begins with a dash is read by every command.
cp "$sheet" "$work/-tiret.des"
(
  cd "$work" || exit 1
  "$vantora" report -- -tiret.des >/dev/null 2>err1.txt || echo "report : $(cat err1.txt)"
  "$vantora" cutlist --csv -- -tiret.des >/dev/null 2>err2.txt || echo "cutlist : $(cat err2.txt)"
  "$vantora" export --elevation tiret.dxf -- -tiret.des 2>err3.txt || echo "export : $(cat err3.txt)"
  "$vantora" export --elevation-dir lot-tiret --format dxf -- -tiret.des >/dev/null 2>err4.txt ||
    echo "export par lot : $(cat err4.txt)"
) >"$work/tiret.txt"
[ -s "$work/tiret.txt" ] && fail "nom commençant par un tiret après -- : $(cat "$work/tiret.txt")"
[ -s "$work/tiret.dxf" ] && [ -s "$work/lot-tiret/-tiret.dxf" ] || fail "nom commençant par un tiret : rien d'écrit"

"$vantora" --screenshot "$work/tiret.png" -- "$work/-tiret.des" 2>"$work/err.txt" ||
  fail "--screenshot -- -tiret.des : $(cat "$work/err.txt")"

# A sheet read as UTF-8 with names Windows-1252 cannot hold: the report says what a save would make.
python3 - "$sheet" "$work/lukasz.des" <<'EOF2'
import sys
d = open(sys.argv[1], 'rb').read().decode('cp1252')
i = d.index('"'); j = d.index('"', i + 1)
open(sys.argv[2], 'w', encoding='utf-8').write(d[:i + 1] + 'Łukasz Dvořák' + d[j:])
EOF2
"$vantora" report "$work/lukasz.des" >"$work/out.txt" 2>"$work/err.txt" || fail "rapport Łukasz : $(cat "$work/err.txt")"
grep -q "« Ł » devient « ? », « ř » devient « ? »" "$work/out.txt" ||
  fail "rapport Łukasz : pas d'avertissement : $(cat "$work/out.txt")"

# A line break in a file name does not split the batch's one line per sheet.
cp "$sheet" "$work/deux
lignes.des"
"$vantora" export --elevation-dir "$work/lot2" --format dxf "$work/deux
lignes.des" "$work/x.des" >"$work/out.txt" 2>"$work/err.txt" || fail "nom avec saut de ligne : $(cat "$work/err.txt")"
[ "$(wc -l <"$work/out.txt")" = 2 ] || fail "nom avec saut de ligne : $(cat "$work/out.txt")"
grep -qF 'deux\nlignes.des → ' "$work/out.txt" || fail "nom avec saut de ligne non échappé : $(cat "$work/out.txt")"

# Control characters in the texts: every SVG is still well-formed XML.
python3 - "$sheet" "$work/controle.des" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
first = data.index(b'"', 0)
second = data.index(b'"', first + 1)
open(sys.argv[2], 'wb').write(data[:first + 1] + b'Dupont\x01\x02\x1b\x0b\x0c fils' + data[second:])
EOF
for what in elevation sheet; do
  if "$vantora" export "$work/controle.des" --$what "$work/controle-$what.svg" 2>"$work/err.txt"; then
    xmllint --noout "$work/controle-$what.svg" 2>"$work/xml.txt" || fail "SVG ($what) mal formé : $(head -3 "$work/xml.txt")"
  else
    fail "SVG ($what) : $(cat "$work/err.txt")"
  fi
done

# Through a link the file it points to is replaced, and the link stays.
printf 'ancien' >"$work/vrai.svg"
ln -s vrai.svg "$work/lien.svg"
"$vantora" export "$work/x.des" --elevation "$work/lien.svg" 2>"$work/err.txt" || fail "SVG par un lien : $(cat "$work/err.txt")"
[ -L "$work/lien.svg" ] || fail "SVG par un lien : le lien a été remplacé"
grep -q "</svg>" "$work/vrai.svg" || fail "SVG par un lien : le fichier pointé n'a pas été écrit"

# A name that is no text: written under that very name, no temporary file left.
mkdir "$work/octets"
for ext in svg pdf png dxf; do
  out="$work/octets/porte$(printf '\xff\xfe').$ext"
  "$vantora" export "$work/x.des" --elevation "$out" 2>"$work/err.txt" || fail "nom non UTF-8 ($ext) : $(cat "$work/err.txt")"
  [ -s "$out" ] || fail "nom non UTF-8 ($ext) : le fichier n'est pas là"
done
ls -a "$work/octets" | grep -q '\.tmp-' && fail "nom non UTF-8 : un fichier temporaire est resté"
[ "$(ls "$work/octets" | wc -l)" = 4 ] || fail "nom non UTF-8 : $(ls "$work/octets")"

# Reasons in French: a batch folder that is a file, a size limit on SVG and PNG.
printf 'fichier' >"$work/pas-un-dossier"
"$vantora" export --elevation-dir "$work/pas-un-dossier/lot" "$work/x.des" >/dev/null 2>"$work/err.txt" &&
  fail "dossier de lot impossible : statut 0"
english "$work/err.txt" && fail "dossier de lot impossible : message en anglais : $(cat "$work/err.txt")"
for ext in svg png; do
  printf 'ancien' >"$work/limite.$ext"
  bash -c 'ulimit -f 8; exec "$@"' _ "$vantora" export "$work/x.des" --elevation "$work/limite.$ext" 2>"$work/err.txt" &&
    fail "$ext au-delà de la taille permise : statut 0"
  grep -q "fichier trop grand" "$work/err.txt" || fail "$ext au-delà de la taille permise : $(cat "$work/err.txt")"
  [ "$(cat "$work/limite.$ext")" = ancien ] || fail "$ext au-delà de la taille permise : l'ancien fichier a changé"
done

# The settings file: a FIFO in its place does not stop the start-up; a link is not written through.
mkdir -p "$XDG_CONFIG_HOME/vantora"
rm -f "$XDG_CONFIG_HOME/vantora/vantora.conf"
mkfifo "$XDG_CONFIG_HOME/vantora/vantora.conf" || fail "tube des réglages non créé"
timeout 120 "$vantora" --screenshot "$work/ecran.png" "$work/x.des" 2>"$work/err.txt"
status=$?
[ "$status" = 0 ] || fail "réglages en tube : statut $status : $(cat "$work/err.txt")"
[ -p "$XDG_CONFIG_HOME/vantora/vantora.conf" ] || fail "réglages en tube : le tube a été remplacé"
rm "$XDG_CONFIG_HOME/vantora/vantora.conf"
printf 'à garder' >"$work/cible.txt"
ln -s "$work/cible.txt" "$XDG_CONFIG_HOME/vantora/vantora.conf"
timeout 120 "$vantora" --screenshot "$work/ecran.png" "$work/x.des" 2>"$work/err.txt" ||
  fail "réglages par un lien : $(cat "$work/err.txt")"
[ "$(cat "$work/cible.txt")" = "à garder" ] || fail "réglages par un lien : le fichier pointé a changé"
[ -L "$XDG_CONFIG_HOME/vantora/vantora.conf" ] || fail "réglages par un lien : le lien a été remplacé"
exit $failed
