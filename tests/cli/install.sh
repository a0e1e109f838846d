#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the program, its sheets and documents, the desktop
# entry that desktop-file-validate accepts, the icon, and the customer sheets' MIME type that
# opens a .des file with the program. The installed program finds its shipped sheets.
# Usage: install.sh BUILD_DIR WORKDIR
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
prefix=$work/prefix
failed=0
fail() { echo "ÉCHEC : $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || { cat "$work/install.txt"; exit 1; }

for f in bin/vantora share/vantora/ParamQMB01.des share/vantora/demo15.des share/doc/vantora/README.md \
  share/doc/vantora/LICENSE share/applications/vantora.desktop share/icons/hicolor/scalable/apps/vantora.svg \
  share/mime/packages/vantora-fiche.xml; do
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

# Installed elsewhere than the build, the program still finds its shipped sheets.
"$prefix/bin/vantora" --version >/dev/null || fail "le programme installé ne démarre pas"
"$prefix/bin/vantora" cutlist "$prefix/share/vantora/demo01.des" --csv >"$work/cutlist.csv" 2>"$work/err.txt" &&
  grep -q "^DESIGNATION," "$work/cutlist.csv" || fail "le programme installé ne lit pas ses fiches : $(cat "$work/err.txt")"
exit $failed
