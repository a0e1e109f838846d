#!/usr/bin/env bash
# PDFs of several sheets at once, drawn into one document per core and split into their files: each
# file is the document its sheet gives alone (its pages, its title, its words), and a sheet that
# fails in the middle of the batch fails alone, its pages in no other file.
# Usage: pdfbatch.sh VANTORA DATA_DIR WORKDIR
vantora=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work/seul" || exit 1
# The long list of a door with a side part, a transom and grand cadres, as a sheet of the batch.
cp "$(dirname "$0")/../fixtures/sheets/long-list.des" "$work/longue.des" || exit 1
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }
# What a reader sees of a PDF: its pages, its title, author, subject, creator and producer, and its
# words.
seen() {
  pdfinfo "$1" 2>/dev/null | grep -E '^(Pages|Title|Author|Subject|Creator|Producer):'
  pdftotext "$1" - 2>/dev/null | tr -s ' \n' '\n\n'
}

# A door too low for the program, and a sheet that is not there, between sound ones; the long
# list's fabrication sheet runs over two pages.
sed '3s/^2250,/1000,/' "$data/demo01.des" >"$work/basse.des"
sheets=("$work/longue.des" "$data/demo01.des" "$work/absente.des" "$work/basse.des" "$data/demo05.des"
        "$data/ParamQMB01.des")
"$vantora" export --sheet-dir "$work/lot" "${sheets[@]}" >"$work/out.txt" 2>"$work/err.txt" &&
  fail "deux fiches en échec : code 0"
expected="$work/longue.des → $work/lot/longue.pdf
$data/demo01.des → $work/lot/demo01.pdf
$work/absente.des : échec, rien n'a été écrit
$work/basse.des : échec, rien n'a été écrit
$data/demo05.des → $work/lot/demo05.pdf
$data/ParamQMB01.des → $work/lot/ParamQMB01.pdf"
[ "$(cat "$work/out.txt")" = "$expected" ] || fail "lignes du lot : $(cat "$work/out.txt")"
grep -q "absente.des.*introuvable" "$work/err.txt" || fail "la fiche absente n'est pas dite : $(cat "$work/err.txt")"
grep -q "basse.des » a été refusé" "$work/err.txt" || fail "le dessin refusé n'est pas dit : $(cat "$work/err.txt")"
[ "$(ls "$work/lot")" = "$(printf 'ParamQMB01.pdf\ndemo01.pdf\ndemo05.pdf\nlongue.pdf')" ] ||
  fail "fichiers du lot : $(ls -A "$work/lot")"

for s in longue demo01 demo05 ParamQMB01; do
  src="$data/$s.des"
  [ "$s" = longue ] && src="$work/longue.des"
  "$vantora" export "$src" --sheet "$work/seul/$s.pdf" 2>/dev/null || fail "$s seule : échec"
  seen "$work/seul/$s.pdf" >"$work/seul/$s.txt"
  seen "$work/lot/$s.pdf" >"$work/lot/$s.txt"
  grep -q "^Title: *." "$work/seul/$s.txt" && grep -q "^Pages: *[1-9]" "$work/seul/$s.txt" ||
    fail "$s seule : $(head -3 "$work/seul/$s.txt")"
  diff "$work/seul/$s.txt" "$work/lot/$s.txt" >"$work/diff.txt" || fail "$s diffère dans le lot : $(head -20 "$work/diff.txt")"
  qpdf --check "$work/lot/$s.pdf" >/dev/null 2>&1 || fail "qpdf refuse $s.pdf du lot"
done
grep -q "^Pages: *2$" "$work/lot/longue.txt" || fail "longue : $(grep Pages "$work/lot/longue.txt")"

# A dossier names itself (customer, company, subject): split off a batch, it carries the same
# information as written alone, accents and all.
"$vantora" export --dossier-dir "$work/dossiers" "$data/demo10.des" "$data/demo03.des" >/dev/null 2>&1 ||
  fail "lot de dossiers : échec"
for s in demo10 demo03; do
  "$vantora" export "$data/$s.des" --dossier "$work/seul/dossier-$s.pdf" 2>/dev/null || fail "dossier $s seul : échec"
  seen "$work/seul/dossier-$s.pdf" >"$work/seul/dossier-$s.txt"
  seen "$work/dossiers/$s.pdf" >"$work/dossiers/$s.txt"
  grep -q "^Author: *." "$work/seul/dossier-$s.txt" && grep -q "^Producer: *VANTORA " "$work/seul/dossier-$s.txt" ||
    fail "dossier $s seul : $(head -6 "$work/seul/dossier-$s.txt")"
  diff "$work/seul/dossier-$s.txt" "$work/dossiers/$s.txt" >"$work/diff.txt" ||
    fail "dossier $s diffère dans le lot : $(head -20 "$work/diff.txt")"
done
exit $failed
