// The about box, its links and system-information button; the help topics, pages and search.
#include <gtest/gtest.h>

#include "fabrication_window/Cotations.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "about/About.h"
#include "about/Adresses.h"
#include "commands/Aide.h"
#include "help/PagesAide.h"
#include "drawing/RecordingSurface.h"
#include "desktop/Vantora.h"
#include "platform/ScriptedPlatform.h"
#include "profile_window/ProfileWindow.h"
#include "program/Program.h"

namespace fs = std::filesystem;

namespace {

// The message expected when a tool found on the PATH refuses to start; it is compared whole with
// the only message shown in that case.
const char* const kPasDInfos = "Les informations système ne sont pas disponibles actuellement";

// The platform is declared before the program, so it is built first and destroyed after it, and
// each test or case gets a fresh pair with nothing recorded yet.
struct Bench {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  std::unique_ptr<Vantora> program;
  Bench() { program = std::make_unique<Vantora>(fp); }
  Program& p() { return *program; }
};

// Reads the whole file in binary, so its line endings reach completePage unchanged; a file that
// cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pages as shipped, marks filled.
std::map<std::string, std::string> pages() {
  // Keyed by the names pagesAide gives, so the same name listed twice keeps a single entry.
  std::map<std::string, std::string> out;
  for (const std::string& page : pagesAide())
    out[page] = completePage(readFile(fs::path(VANTORA_SOURCE_DIR) / "help" / page));
  return out;
}

// Every value of a double-quoted name or id attribute; for example, <h2 id="Hautw"> adds "Hautw".
std::set<std::string> anchors(const std::string& html) {
  std::set<std::string> out;
  static const std::regex re(R"re((?:name|id)="([^"]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// The page part is what comes before '#', or the whole topic when there is none. For
// "fenetre-principale.html#Hautw" the page must be among the shipped pages and "Hautw" one of its
// anchors; a topic without '#' only needs its page.
bool topicExists(const std::map<std::string, std::string>& all, const std::string& topic) {
  const std::string page = topic.substr(0, topic.find('#'));
  auto it = all.find(page);
  if (it == all.end()) return false;
  if (topic.find('#') == std::string::npos) return true;
  return anchors(it->second).count(topic.substr(topic.find('#') + 1)) > 0;
}

// When both hardinfo and gnome-control-center are on the PATH, only hardinfo is started.
// gnome-control-center is started with the extra argument "info-overview", and the other tools
// with none.
TEST(About, SystemInformationShowsWhatASupportCallNeedsAndOffersTheFirstToolFound) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> onPath;
    bool starts;
    std::vector<std::string> started;  // empty: nothing may run
  } cases[] = {
      {"none on the PATH", {}, true, {}},
      {"KDE", {{"kinfocenter", "/usr/bin/kinfocenter"}}, true, {"/usr/bin/kinfocenter"}},
      {"GNOME, at its about panel",
       {{"gnome-control-center", "/usr/bin/gnome-control-center"}},
       true,
       {"/usr/bin/gnome-control-center", "info-overview"}},
      {"hardinfo before the desktops'",
       {{"gnome-control-center", "/usr/bin/gnome-control-center"}, {"hardinfo", "/usr/local/bin/hardinfo"}},
       true,
       {"/usr/local/bin/hardinfo"}},
      {"found but refused", {{"kinfocenter", "/usr/bin/kinfocenter"}}, false, {"/usr/bin/kinfocenter"}},
  };
  // Each case builds its own Bench, so texts, started programs and messages from earlier cases
  // cannot be counted again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.fp.programs = c.onPath;
    b.fp.programsStart = c.starts;
    // Set in every case, so whether a tool runs depends only on what is on the PATH and whether it
    // starts.
    b.fp.textAsksMore = true;
    AfficheAPropos(b.p());
    b.p().about->frmAbout.click("cmdSysInfo");
    // Exactly one text is shown, including when the tool then fails to start.
    ASSERT_EQ(b.fp.texts.size(), 1u);
    const std::string& text = b.fp.texts[0].text;
    for (const char* line : {"VANTORA Version 9.0.0\n", "Système : plate-forme de test\n", "Données de l'utilisateur : ",
                             "Copie de secours : "})
      EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    // The dialog offers its extra choice exactly when some tool was found; with none on the PATH
    // it offers nothing.
    EXPECT_EQ(b.fp.texts[0].more.empty(), c.started.empty());
    if (!c.started.empty()) {
      ASSERT_EQ(b.fp.started.size(), 1u);
      EXPECT_EQ(b.fp.started[0], c.started);
    } else {
      EXPECT_TRUE(b.fp.started.empty());
    }
    // Only a tool that was asked for and would not start is told of.
    ASSERT_EQ(b.fp.messages.size(), c.starts ? 0u : 1u);
    if (!c.starts) {
      EXPECT_EQ(b.fp.messages[0].text, kPasDInfos);
    }
  }
}

// The site opens first and the mail second. The mail's subject carries the version after four
// spaces, as written in the expected address.
TEST(About, MenuLinksOpenTheSiteAndAMailWithTheVersionInItsSubject) {
  Bench b;
  b.p().DESSIN.click("Mnu_VisiteWeb");
  b.p().DESSIN.click("Mnu_Email");
  ASSERT_EQ(b.fp.links.size(), 2u);
  EXPECT_EQ(b.fp.links[0], kSiteWeb);
  EXPECT_EQ(b.fp.links[1],
            std::string("mailto:") + kAdresseContact + "?Subject=Renseignements VANTORA    Version 9.0.0");
  // The box was made for the links and stays out of sight.
  ASSERT_NE(b.p().about, nullptr);
  // at() throws if the platform never recorded the form, so this also checks that the box was
  // built even though it was never shown.
  EXPECT_FALSE(b.fp.shown.at(&b.p().about->frmAbout));
  EXPECT_TRUE(b.fp.messages.empty());
  // The box's own labels open the same links.
  b.p().about->frmAbout.click("LbEmail");
  b.p().about->frmAbout.click("LbHTTP");
  // The labels are clicked mail first, then site, so the third link is the mail and the fourth is
  // the site, the reverse of the menu's order.
  EXPECT_EQ(b.fp.links[2], b.fp.links[1]);
  EXPECT_EQ(b.fp.links[3], b.fp.links[0]);
}

TEST(About, ALinkTheDesktopCannotOpenGivesTheAddressToCopy) {
  struct Case {
    const char* control;
    std::string address;
  } cases[] = {{"LbHTTP", kSiteWeb}, {"LbEmail", kAdresseContact}};
  for (const Case& c : cases) {
    Bench b;
    // Every link the program tries to open fails, which makes the program fall back to a message.
    b.fp.linksOpen = false;
    AfficheAPropos(b.p());
    b.p().about->frmAbout.click(c.control);
    ASSERT_EQ(b.fp.messages.size(), 1u) << c.control;
    // For the mail label the bare contact address is expected, not the mailto: link that was
    // tried.
    EXPECT_NE(b.fp.messages[0].text.find(c.address), std::string::npos) << b.fp.messages[0].text;
    // The address stands on its own line, whole, for a double click to pick it.
    EXPECT_NE(b.fp.messages[0].text.find("\n" + c.address), std::string::npos) << b.fp.messages[0].text;
  }
}

TEST(About, ShownWithoutBlockingCentredWithOkForEnterAndEscapeAndGoneAfterOk) {
  // A platform that keeps what the box asked for.
  struct Watching : ScriptedPlatform {
    using ScriptedPlatform::ScriptedPlatform;
    std::vector<WindowSpec> windowSpecs;
    // Records each window spec before the scripted platform builds the window, so back() is the
    // last one asked for, here the about box.
    DrawingSurface* createWindow(const WindowSpec& w) override {
      windowSpecs.push_back(w);
      return ScriptedPlatform::createWindow(w);
    }
  } fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.DESSIN.click("Mnu_apropos_de");
  ASSERT_NE(p.about, nullptr);
  Form& box = p.about->frmAbout;
  EXPECT_TRUE(fp.shown.at(&box));
  const WindowSpec& windowSpec = fp.windowSpecs.back();
  EXPECT_TRUE(windowSpec.dialog);
  EXPECT_FALSE(windowSpec.maximised);
  EXPECT_EQ(windowSpec.defaultButton, "cmdOK");
  // OK is both the default and the cancel button, so both Enter and Escape close the box.
  EXPECT_EQ(windowSpec.cancelButton, "cmdOK");
  EXPECT_EQ(box.caption, "À propos de Vantora");
  EXPECT_EQ(box.at("lblVersion").caption, "Version 9.0.0");
  const std::string& others = box.at("lblDescription2").caption;
  // Only the text after the last line break is compared; a caption without one would be compared
  // whole, because rfind's npos plus one is 0.
  EXPECT_EQ(others.substr(others.rfind('\n') + 1), "Pour tous renseignements, cliquez sur le lien ci-dessous :");
  // Three red rules, 2 wide, across the box on its canvas.
  std::vector<double> rules;
  // Keeps only horizontal red segments of pen width 2 running from x 234 to x 6046, and records
  // their y in drawing order.
  for (const DrawOp& op : fp.canvasOf(box).ops)
    if (op.kind == DrawOp::Segment && op.pen.colour == Rgb{255, 0, 0} && op.pen.width == 2 && op.a.x == 234 &&
        op.b.x == 6046 && op.a.y == op.b.y)
      rules.push_back(op.a.y);
  EXPECT_EQ(rules, (std::vector<double>{2497, 6220, 7428}));
  box.click("cmdOK");
  // After OK the program drops its box and the platform stops tracking the form.
  EXPECT_EQ(p.about, nullptr);
  EXPECT_EQ(fp.shown.count(&box), 0u);
  // And it comes back on the next showing.
  AfficheAPropos(p);
  ASSERT_NE(p.about, nullptr);
}

// The main window asks for help through its help menu, and the other forms through help(). A label
// leads to its field's anchor ("LbTOBw" gives "#TOBw"), and an empty focus gives the page without
// an anchor.
TEST(Help, F1OpensTheTopicOfTheFocusedControlInEachWindow) {
  Bench b;
  Program& p = b.p();
  Form& config = profileWindow(p).CONFIG;
  Form& about = aboutBox(p).frmAbout;
  struct Case {
    Form* form;
    std::string focus;
    std::string topic;
  } cases[] = {
      {&p.DESSIN, "Hautw", "fenetre-principale.html#Hautw"},
      {&p.DESSIN, "LbTOBw", "fenetre-principale.html#TOBw"},
      {&p.DESSIN, "CheckJetEauw", "fenetre-principale.html#CheckJetEauw"},
      {&p.DESSIN, "HaImpw", "options-plus.html#HaImpw"},
      {&p.DESSIN, "", "fenetre-principale.html"},
      {&config, "FparmFVw", "parametres-profils.html#FparmFVw"},
      {&config, "Batw", "parametres-profils.html#Batw"},
      {&about, "cmdSysInfo", "a-propos.html#cmdSysInfo"},
  };
  for (const Case& c : cases) {
    b.fp.focus[c.form] = c.focus;
    // The same Bench serves every case, so the topics are cleared first and the single topic
    // expected belongs to this case.
    b.fp.helpTopics.clear();
    if (c.form == &p.DESSIN)
      p.DESSIN.click("Mnu_aidechm");
    else
      c.form->help();
    ASSERT_EQ(b.fp.helpTopics.size(), 1u) << c.focus;
    EXPECT_EQ(b.fp.helpTopics[0], c.topic);
  }
}

// The controls a user acts on: text boxes, check and option boxes, buttons, list boxes, menus
// other than "-" separators, and any control marked as a link, whatever its kind.
TEST(Help, EveryControlAUserTypesInOrClicksHasATopicThatExists) {
  Bench b;
  Program& p = b.p();
  const auto all = pages();
  // The fabrication sheet's window, as it is built.
  Form cotations("COTATIONS");
  buildCotations(cotations);
  const Form* forms[] = {&p.DESSIN, &profileWindow(p).CONFIG, &aboutBox(p).frmAbout, &cotations};
  int checked = 0;
  for (const Form* f : forms)
    for (const Control& c : f->controls()) {
      bool used = c.kind == ControlKind::TextBox || c.kind == ControlKind::CheckBox ||
                  c.kind == ControlKind::OptionButton || c.kind == ControlKind::Button ||
                  c.kind == ControlKind::ListBox || (c.kind == ControlKind::Menu && c.caption != "-") || c.link;
      if (!used) continue;
      const std::string topic = sujetAide(*f, c.name);
      EXPECT_NE(topic.find('#'), std::string::npos) << f->name() << " " << c.name;
      EXPECT_TRUE(topicExists(all, topic)) << f->name() << " " << c.name << " -> " << topic;
      ++checked;
    }
  // Guards against the forms yielding no controls at all, which would pass every check in the
  // loop.
  EXPECT_GT(checked, 100);
}

TEST(Help, PagesHaveNoUnknownMarkAndEveryLinkLeadsSomewhere) {
  const auto all = pages();
  std::set<std::string> pictures;
  for (const ImageAide& i : imagesAide()) pictures.insert(i.fichier);
  static const std::regex link(R"re((href|src)="([^"]*)")re");
  std::set<std::string> picturesShown;
  for (const auto& [name, html] : all) {
    std::vector<std::string> unknown;
    // The raw page is filled again, this time collecting the marks completePage could not fill;
    // the links below are read from the already filled copy.
    completePage(readFile(fs::path(VANTORA_SOURCE_DIR) / "help" / name), &unknown);
    EXPECT_TRUE(unknown.empty()) << name << ": {{" << (unknown.empty() ? "" : unknown[0]) << "}}";
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[2];
      if ((*it)[1] == "src") {
        EXPECT_TRUE(pictures.count(target)) << name << ": " << target;
        picturesShown.insert(target);
      } else if (target == "aide.css") {
        EXPECT_TRUE(fs::exists(fs::path(VANTORA_SOURCE_DIR) / "help" / target));
      } else if (target.rfind("http", 0) == 0 || target.rfind("mailto:", 0) == 0) {
        EXPECT_TRUE(target == kSiteWeb || target == std::string("mailto:") + kAdresseContact) << name << ": " << target;
      } else {
        // A link of the form "#anchor" stays on its own page: "#Hautw" inside
        // fenetre-principale.html becomes "fenetre-principale.html#Hautw". Any other link must
        // already name a page.
        const std::string topic = target[0] == '#' ? name + target : target;
        EXPECT_TRUE(topicExists(all, topic)) << name << ": " << target;
      }
    }
  }
  // Each family and each predefined model is shown with its picture.
  EXPECT_EQ(picturesShown, pictures);
  // Together with the line above, every one of the 16 pictures appears on some page and no page
  // uses any other picture.
  EXPECT_EQ(pictures.size(), 16u);
}

TEST(Help, LimitsQuotedAreTheOnesTheFieldsEnforce) {
  // The height field: the help's words next to what typing does.
  const std::string page = pages().at("fenetre-principale.html");
  EXPECT_NE(page.find("En mm, de 1400 à 3000."), std::string::npos);
  EXPECT_NE(page.find("« Valeur maxi: 3000 »"), std::string::npos);
  const std::string index = pages().at("index.html");
  EXPECT_NE(index.find("<td>1400 mm</td><td>3000 mm</td><td>« Valeur maxi: 3000 », 2280 mm</td>"), std::string::npos);
  EXPECT_NE(index.find("de plus de 2060 mm de large"), std::string::npos);
  // The print scales, as a tall door prints.
  EXPECT_NE(page.find("Au-delà de 2300 mm (porte et imposte ensemble) l'impression passe du 1/10 au\n1/11, au-delà de "
                      "2500 mm au 1/13,75."),
            std::string::npos);
}

TEST(Help, SearchFindsJetDEauWhateverTheApostropheAndAccents) {
  std::vector<SectionAide> sections;
  for (const auto& [name, html] : pages())
    for (SectionAide& s : sectionsAide(name, html)) sections.push_back(std::move(s));
  // A straight apostrophe, an upper-case phrase with a curly apostrophe, and extra spaces must all
  // put the jet d'eau section first.
  for (const char* question : {"jet d'eau", "JET D’EAU", "  jet   d'eau "}) {
    auto found = chercheAide(sections, question);
    ASSERT_FALSE(found.empty()) << question;
    EXPECT_EQ(found[0].page + "#" + found[0].ancre, "fenetre-principale.html#JetEauw") << question;
  }
  // The misspelt "precense" still puts the frieze check box's section first.
  auto precense = chercheAide(sections, "precense frise");
  ASSERT_FALSE(precense.empty());
  EXPECT_EQ(precense[0].ancre, "CheckFrisew");
  // Adding a word that matches nothing leaves no result at all, and a blank question finds
  // nothing.
  EXPECT_TRUE(chercheAide(sections, "jet d'eau hélicoptère").empty());
  EXPECT_TRUE(chercheAide(sections, "   ").empty());
}

}  // namespace
