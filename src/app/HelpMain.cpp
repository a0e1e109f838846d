// vantora_aide SOURCE DEST DONNEES: the build step that writes the help shipped with the program,
// and beside its pages the manual page, from the same table of commands as `vantora --help`.
#include <iostream>

#include "help/LigneDeCommande.h"
#include "qt/HelpBuild.h"
#include "sheets/AtomicFile.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "Usage : vantora_aide PAGES_SOURCES DOSSIER_AIDE DOSSIER_DONNEES\n";
    return 2;
  }
  if (int code = buildHelp(argc, argv, argv[1], argv[2], argv[3]); code != 0) return code;
  const std::string manuel = std::string(argv[2]) + "/vantora.1";
  std::string error;
  if (!writeFileAtomically(manuel, pageManuel(), error)) {
    std::cerr << "vantora_aide : impossible d'écrire « " << manuel << " » : " << error << "\n";
    return 2;
  }
  return 0;
}
