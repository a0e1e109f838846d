#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the program, its sheets and documents, the desktop
# entry that desktop-file-validate accepts, the icon, the customer sheets' MIME type that opens a
# .des file with the program, the AppStream description appstreamcli accepts, the French manual
# page man renders without a warning and the bash completion. The installed program finds its
# shipped sheets.
# Usage: install.sh BUILD_DIR WORKDIR
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
prefix=$work/prefix
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || { cat "$work/install.txt"; exit 1; }

for f in bin/vantora share/vantora/ParamQMB01.des share/vantora/demo15.des share/doc/vantora/README.md \
  share/doc/vantora/LICENSE share/applications/vantora.desktop share/icons/hicolor/scalable/apps/vantora.svg \
  share/mime/packages/vantora-fiche.xml share/metainfo/fr.vantora_menuiserie.vantora.metainfo.xml \
  share/man/man1/vantora.1 share/bash-completion/completions/vantora; do
  [ -s "$prefix/$f" ] || fail "$f n'est pas installé"
done

entry=$prefix/share/applications/vantora.desktop
desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || fail "desktop-file-validate : $(cat "$work/validate.txt")"
# The entry opens the sheet it is given, and declares the sheets' type.
grep -q '^Exec=vantora %[fFuU]$' "$entry" || fail "Exec ne passe pas la fiche au programme"
grep -q '^MimeType=.*application/x-vantora-fiche;' "$entry" || fail "l'entrée ne déclare pas le type des fiches"
grep -q '^Categories=.*Graphics;.*Engineering;' "$entry" || fail "catégories : $(grep ^Categories "$entry")"
grep -q "^Name=VANTORA$" "$entry" && grep -q "^Comment=.*portes d'entrée" "$entry" || fail "nom ou commentaire"

xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/vantora.svg" || fail "l'icône n'est pas du SVG bien formé"
rsvg-convert -w 48 "$prefix/share/icons/hicolor/scalable/apps/vantora.svg" -o "$work/icon.png" || fail "l'icône ne se dessine pas"

# The MIME database built from the package knows a .des file as a customer sheet.
update-mime-database "$prefix/share/mime" >"$work/mime.txt" 2>&1 || fail "update-mime-database : $(cat "$work/mime.txt")"
grep -q 'application/x-vantora-fiche:\*\.des' "$prefix/share/mime/globs2" 2>/dev/null ||
  fail "*.des n'est pas reconnu comme fiche client"

grep -q 'application/x-vantora-fiche:\*\.DES' "$prefix/share/mime/globs2" 2>/dev/null ||
  fail "*.DES n'est pas reconnu comme fiche client"
grep -q '^application/x-vantora-fiche text/plain$' "$prefix/share/mime/subclasses" 2>/dev/null ||
  fail "la fiche client n'est pas une sorte de texte"

# The software centre's description, validated without the network.
metainfo=$prefix/share/metainfo/fr.vantora_menuiserie.vantora.metainfo.xml
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli validate : $(cat "$work/appstream.txt")"
  grep -q '<release version="[0-9]' "$metainfo" || fail "la version n'est pas dans la description"
else
  echo "appstreamcli absent (paquet appstream) : description non validée"
fi

# The manual renders without a warning, whatever the reader's locale and output device, and lists
# the same commands as --help.
if command -v man >/dev/null; then
  for locale in C C.UTF-8; do
    LC_ALL=$locale MANWIDTH=100 man --warnings -l "$prefix/share/man/man1/vantora.1" >"$work/man.txt" 2>"$work/man-err.txt"
    [ -s "$work/man.txt" ] && [ ! -s "$work/man-err.txt" ] || fail "man -l ($locale) : $(cat "$work/man-err.txt")"
  done
  "$prefix/bin/vantora" --help >"$work/help.txt"
  for command in "report FICHE.des" "cutlist FICHE.des" "--pieces SORTIE.dxf" "--dossier SORTIE.pdf" \
    "--fiche-de-fabrication" "--elevation-dir DOSSIER"; do
    grep -qF -- "$command" "$work/help.txt" || fail "--help ne dit rien de « $command »"
    grep -qF -- "$command" "$work/man.txt" || fail "le manuel ne dit rien de « $command »"
  done
else
  echo "man absent (paquet man-db) : manuel non vérifié"
fi

# The completion offers the commands, then the options of the one typed.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  completions=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_WORDS=(vantora ""); COMP_CWORD=1; COMP_LINE="vantora "; COMP_POINT=${#COMP_LINE}
    _vantora vantora "" vantora; echo "${COMPREPLY[*]}"
    COMP_WORDS=(vantora export --p); COMP_CWORD=2; COMP_LINE="vantora export --p"; COMP_POINT=${#COMP_LINE}
    _vantora vantora --p export; echo "${COMPREPLY[*]}"
    COMP_WORDS=(vantora cutlist x.des --csv = ""); COMP_CWORD=5; COMP_LINE="vantora cutlist x.des --csv="
    COMP_POINT=${#COMP_LINE}; _vantora vantora "" =; echo "csv=${COMPREPLY[*]}"' _ \
    "$prefix/share/bash-completion/completions/vantora")
  grep -q "report" <<<"$completions" && grep -q "cutlist" <<<"$completions" && grep -q -- "--pieces" <<<"$completions" ||
    fail "la complétion ne propose pas les commandes : $completions"
  grep -qx "csv=tableur" <<<"$completions" || fail "la complétion ne propose rien après --csv= : $completions"
else
  echo "bash-completion absent : complétion non vérifiée"
fi

# Installed elsewhere than the build, the program still finds its shipped sheets.
"$prefix/bin/vantora" --version >/dev/null || fail "le programme installé ne démarre pas"
"$prefix/bin/vantora" cutlist "$prefix/share/vantora/demo01.des" --csv >"$work/cutlist.csv" 2>"$work/err.txt" &&
  grep -q "^DESIGNATION," "$work/cutlist.csv" || fail "le programme installé ne lit pas ses fiches : $(cat "$work/err.txt")"
exit $failed
