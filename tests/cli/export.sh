#!/usr/bin/env bash
# `vantora export` as a user runs it: a shipped sheet gives a sound A4 PDF; a file that cannot be
# written and a sheet that cannot be read give a message and a non-zero status.
# Usage: export.sh VANTORA SHEET WORKDIR
vantora=$1 sheet=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }

if "$vantora" export "$sheet" --elevation "$work/porte.pdf" 2>"$work/err.txt"; then
  qpdf --check "$work/porte.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check refuse le PDF : $(cat "$work/qpdf.txt")"
  # Drawn in vectors: the page holds no picture.
  [ "$(pdfimages -list "$work/porte.pdf" | tail -n +3 | wc -l)" = 0 ] || fail "le PDF contient des images"
  size=$(pdfinfo "$work/porte.pdf" | sed -n 's/^Page size: *//p')
  case "$size" in
    595*" x 841.8"*|595*" x 842"*) ;;
    *) fail "la page n'est pas en A4 : $size" ;;
  esac
else
  fail "l'export de $sheet a échoué : $(cat "$work/err.txt")"
fi

# The fabrication sheet: a sound A4 page with its cut list.
if "$vantora" export "$sheet" --sheet "$work/fiche.pdf" 2>"$work/err.txt"; then
  qpdf --check "$work/fiche.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check refuse la fiche : $(cat "$work/qpdf.txt")"
  size=$(pdfinfo "$work/fiche.pdf" | sed -n 's/^Page size: *//p')
  case "$size" in
    595*" x 841.8"*|595*" x 842"*) ;;
    *) fail "la fiche n'est pas en A4 : $size" ;;
  esac
  text=$(pdftotext "$work/fiche.pdf" - 2>/dev/null)
  for word in DESIGNATION "MONTANTS DORMANTS" "TRAVERSE OUVRANTE HAUTE" "ECHELLE 1/"; do
    case "$text" in *"$word"*) ;; *) fail "la fiche imprimée ne montre pas « $word »" ;; esac
  done
else
  fail "l'export de la fiche de $sheet a échoué : $(cat "$work/err.txt")"
fi

# Each refused export: status, a message, and no file left.
refused() {
  local what=$1 pdf=$2 input=$3
  "$vantora" export "$input" --elevation "$pdf" 2>"$work/err.txt" && fail "$what : l'export a réussi"
  grep -q "^vantora export : " "$work/err.txt" || fail "$what : pas de message : $(cat "$work/err.txt")"
  [ -e "$pdf" ] && fail "$what : le fichier $pdf a été écrit"
}
refused "dossier absent" /nonexistent/dir/x.pdf "$sheet"
refused "fiche absente" "$work/absente.pdf" "$work/absente.des"
exit $failed
