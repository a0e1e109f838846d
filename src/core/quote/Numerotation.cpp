// The quotes' numbers, taken under a lock and written atomically.
#include "quote/Numerotation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "quote/Tarifs.h"
#include "sheets/AtomicFile.h"
#include "util/Numbers.h"

namespace {

// The lock is the system's: it goes with the process that holds it, however that process ends.
class Verrou {
 public:
  explicit Verrou(const std::string& chemin) {
    fd_ = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      erreur_ = fileErrorReason(errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      erreur_ = fileErrorReason(errno);
      return;
    }
  }
  ~Verrou() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases its lock
  }
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;
  const std::string& erreur() const { return erreur_; }

 private:
  int fd_ = -1;
  std::string erreur_;
};

}  // namespace

std::string numeroDevis(int annee, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "DEV-%04d-%04d", annee, n);
  return buf;
}

std::string fichierNumerosDevis() { return dossierDevis() + "/devis-numeros.txt"; }

std::optional<std::string> prochainNumeroDevis(const std::string& fichier, int annee, std::string& erreur) {
  const std::filesystem::path chemin(fichier);
  std::error_code ec;
  if (chemin.has_parent_path() && !std::filesystem::exists(chemin.parent_path(), ec))
    std::filesystem::create_directories(chemin.parent_path(), ec);
  Verrou verrou(fichier + ".verrou");
  if (!verrou.erreur().empty()) {
    erreur = "la numérotation des devis ne peut pas être verrouillée (« " + fichier + ".verrou » : " + verrou.erreur() + ").";
    return std::nullopt;
  }
  std::string texte, pourquoi;
  if (!readOwnFile(fichier, texte, pourquoi)) {
    erreur = "la numérotation des devis « " + fichier + " » ne peut pas être lue : " + pourquoi + ".";
    return std::nullopt;
  }
  // Every year keeps its last number: a clock set back a year goes on from where that year was.
  std::map<int, long> derniers;
  std::istringstream in(texte);
  int numero = 0;
  for (std::string ligne; std::getline(in, ligne);) {
    ++numero;
    if (ligne.empty() || ligne[0] == '#') continue;
    const size_t egal = ligne.find('=');
    const auto a = egal == std::string::npos ? std::nullopt : parseNumber(ligne.substr(0, egal));
    const auto n = egal == std::string::npos ? std::nullopt : parseNumber(ligne.substr(egal + 1));
    // A damaged sequence must not start again from 1: it would give numbers already given.
    if (!a || !n || *n < 0) {
      erreur = "la numérotation des devis « " + fichier + " » est illisible à la ligne " + std::to_string(numero) +
               " : corrigez-la à la main (« année = dernier numéro »).";
      return std::nullopt;
    }
    derniers[static_cast<int>(*a)] = static_cast<long>(*n);
  }
  const long n = ++derniers[annee];
  std::string sortie = "# Le dernier numéro de devis donné, par année. Ne le diminuez pas : un numéro ne se donne qu'une fois.\n";
  for (const auto& [a, d] : derniers) sortie += std::to_string(a) + " = " + std::to_string(d) + "\n";
  if (!writeFileAtomically(fichier, sortie, pourquoi, WriteRule::OwnFile)) {
    erreur = "la numérotation des devis n'a pas pu être écrite : " + pourquoi;
    return std::nullopt;
  }
  return numeroDevis(annee, static_cast<int>(n));
}
