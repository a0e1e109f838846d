#!/usr/bin/env bash
# Every output of the command line fails loudly and harmlessly: a full disk, a file-size limit, a
# read-only folder, the input sheet given as output, a FIFO given as input. Each time: status 2, a
# French message, no temporary file left, and the file that was there unchanged byte for byte.
# Usage: outputs.sh VANTORA SHEET WORKDIR
vantora=$1 sheet=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
export QT_QPA_PLATFORM=offscreen
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
cp "$sheet" "$work/fiche.des"
ln -s fiche.des "$work/lien.des"
sum() { sha256sum "$1" | cut -d' ' -f1; }
before=$(sum "$work/fiche.des")

# Runs "$@" expecting status 2, a message starting with `prefix`, the file `kept` unchanged, and no
# temporary file beside it.
refused() {
  local what=$1 prefix=$2 kept=$3
  shift 3
  local old
  old=$(sum "$kept" 2>/dev/null)
  timeout 60 "$@" >"$work/out.txt" 2>"$work/err.txt"
  local status=$?
  [ "$status" = 2 ] || fail "$what : statut $status au lieu de 2"
  grep -q "^$prefix" "$work/err.txt" || fail "$what : pas de message : $(cat "$work/err.txt")"
  [ "$(sum "$kept" 2>/dev/null)" = "$old" ] || fail "$what : $kept a changé"
  ls -a "$(dirname "$kept")" | grep -q '\.tmp-' && fail "$what : un fichier temporaire est resté"
}

printf 'ancien PDF' >"$work/porte.pdf"
printf 'ancienne image' >"$work/ecran.png"

refused "PDF sur /dev/full" "vantora export : " "$work/porte.pdf" \
  "$vantora" export "$work/fiche.des" --elevation /dev/full
refused "PDF au-delà de la taille permise" "vantora export : " "$work/porte.pdf" \
  bash -c 'ulimit -f 8; exec "$@"' _ "$vantora" export "$work/fiche.des" --elevation "$work/porte.pdf"
refused "PNG au-delà de la taille permise" "vantora --screenshot : " "$work/ecran.png" \
  bash -c 'ulimit -f 8; exec "$@"' _ "$vantora" --screenshot "$work/ecran.png" "$work/fiche.des"
refused "PDF sur la fiche lue" "vantora export : " "$work/fiche.des" \
  "$vantora" export "$work/fiche.des" --elevation "$work/fiche.des"
refused "PDF sur la fiche lue par un lien" "vantora export : " "$work/fiche.des" \
  "$vantora" export "$work/lien.des" --elevation "$work/fiche.des"
refused "PNG sur la fiche lue" "vantora --screenshot : " "$work/fiche.des" \
  "$vantora" --screenshot "$work/lien.des" "$work/fiche.des"
refused "rapport sur /dev/full" "vantora : la sortie standard" "$work/fiche.des" \
  bash -c 'exec "$@" >/dev/full' _ "$vantora" report "$work/fiche.des"
[ -s "$work/out.txt" ] && fail "rapport sur /dev/full : quelque chose a été écrit ailleurs"

mkfifo "$work/tube.des"
refused "fiche qui est un tube (report)" "vantora report : " "$work/fiche.des" "$vantora" report "$work/tube.des"
refused "fiche qui est un tube (export)" "vantora export : " "$work/porte.pdf" \
  "$vantora" export "$work/tube.des" --elevation "$work/porte.pdf"

if [ "$(id -u)" != 0 ]; then
  mkdir "$work/lecture-seule" && printf 'ancien PDF' >"$work/lecture-seule/porte.pdf"
  chmod 555 "$work/lecture-seule"
  refused "dossier en lecture seule" "vantora export : " "$work/lecture-seule/porte.pdf" \
    "$vantora" export "$work/fiche.des" --elevation "$work/lecture-seule/porte.pdf"
  chmod 755 "$work/lecture-seule"
else
  echo "dossier en lecture seule : non vérifié (root écrit partout)"
fi

# A sound export still replaces the previous file, and the sheet is untouched by all of the above.
"$vantora" export "$work/fiche.des" --elevation "$work/porte.pdf" 2>"$work/err.txt" || fail "export : $(cat "$work/err.txt")"
qpdf --check "$work/porte.pdf" >/dev/null 2>&1 || fail "le PDF écrit n'est pas valide"
[ "$(sum "$work/fiche.des")" = "$before" ] || fail "la fiche a changé"
exit $failed
