// vantora_aide SOURCE DEST DONNEES: the build step that writes the help shipped with the program.
#include <iostream>

#include "qt/HelpBuild.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "Usage : vantora_aide PAGES_SOURCES DOSSIER_AIDE DOSSIER_DONNEES\n";
    return 2;
  }
  return buildHelp(argc, argv, argv[1], argv[2], argv[3]);
}
