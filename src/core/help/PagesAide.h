// The help pages as the program ships them: their marks filled from the program's own tables, their
// pictures of the models, their sections for the contents list and the search.
#pragma once

#include <string>
#include <vector>

// A picture of the help: a family or predefined model drawn by the program through its own drawing
// path; `control` is the main window's button that chooses it.
struct ImageAide {
  std::string control;
  std::string fichier;  // "images/OptionGC1.png"
  std::string titre;    // the button's caption or label
};
const std::vector<ImageAide>& imagesAide();

// Fills the marks of a page written by hand: {{version}}, {{site}}, {{contact}}, {{mini:Hautw}},
// {{maxi:Hautw}}, {{remis:Hautw}}, {{haut-mini}}, {{haut-maxi}}, {{larg-mini}}, {{larg-maxi}}, {{haut-1/11}},
// {{haut-1/12,5}},
// {{tableau-limites}}, {{commandes}} (the command line's commands), {{tableau-uf}} (the frame tables of the thermal
// estimate) and {{image:OptionGC1}}. An unknown mark is left as it is, for the tests to
// find; `inconnues` receives it.
std::string completePage(const std::string& html, std::vector<std::string>* inconnues = nullptr);

// One heading of a page and the text under it, down to the next heading.
struct SectionAide {
  std::string page;
  std::string ancre;  // the anchor in the heading; empty for a page's title
  std::string titre;
  int niveau = 1;     // 1 for the page's title, 2 and 3 below
  std::string texte;  // plain text, without tags
};
std::vector<SectionAide> sectionsAide(const std::string& page, const std::string& html);

// Text as the search compares it: small letters, without accents, straight apostrophes, single spaces.
std::string normaliseRecherche(const std::string& texte);
// The sections holding every word of the question, the best first: the whole question in the
// title, then in the text, then the words anywhere.
std::vector<SectionAide> chercheAide(const std::vector<SectionAide>& sections, const std::string& question);
