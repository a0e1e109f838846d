// The shared state of one run: the door model, derived values, the windows' forms and the platform.
// It knows nothing of the windows: they are built, wired and shown by the window modules above it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "form/Form.h"
#include "model/DoorModel.h"
#include "platform/Platform.h"
#include "program/CommonDialogState.h"
#include "program/GeometryState.h"
#include "program/History.h"

class DrawingSurface;
struct PlanDebitFenetre;
struct FenetreThermique;
struct DevisFenetre;

// The profile window's state: its controls and its canvas (none while the window is not on screen).
struct ProfileWindow {
  Form CONFIG{"CONFIG"};
  DrawingSurface* canvas = nullptr;
  // True once "CONFIRMER" changed a width the main window draws: leaving redraws the door.
  bool membersConfirmed = false;
  // The design before the first box typed since the last "CONFIRMER": undoing the confirmation
  // goes back there.
  std::optional<DesignState> beforeEdits;
};

// The about box: its controls and its canvas, from its first showing or use until "OK" closes it.
struct AboutBox {
  Form frmAbout{"frmAbout"};
  DrawingSurface* canvas = nullptr;
};

class Program {
 public:
  explicit Program(Platform& platform);
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  // A refusal of the drawing ("Dimensions non valides" …) told to the user, unless the program is
  // only putting back a state the user has already been told about (undo, redo).
  void refusal(const std::string& title, const std::string& text, MessageStyle style) {
    if (quietRefusals == 0) platform.message(title, text, style);
  }
  int quietRefusals = 0;
  DoorModel m;
  Geometry geo;
  Arcs arcs;
  ModelCodes codes;
  Coupes coupes;
  Debits debits;

  // The main window's controls and its canvas.
  Form DESSIN{"DESSIN"};
  DrawingSurface* canvas = nullptr;
  // The fabrication sheet window's controls and canvas; null while that window is not loaded.
  std::unique_ptr<Form> COTATIONS;
  DrawingSurface* cotationsCanvas = nullptr;
  // The open/save dialog of the main window: the last file chosen and its folder.
  CommonDialogState CMD;
  // The profile window, created on its first touch and gone after its close.
  std::unique_ptr<ProfileWindow> config;
  // The about box, created on its first showing or use.
  std::unique_ptr<AboutBox> about;
  // The cutting plan's window, made by its module when first shown and gone when closed.
  std::shared_ptr<PlanDebitFenetre> planDebit;
  // The window PERFORMANCE THERMIQUE, made when first shown and gone when closed.
  std::shared_ptr<FenetreThermique> thermique;
  // The quote's window, and the dialog of its prices ("Tarifs…", from that window or the main
  // window's menu), each made when first shown and gone when closed.
  std::shared_ptr<DevisFenetre> devis;
  std::shared_ptr<Form> tarifs;

  // What the windows lend the procedures below them, set when the windows are wired. Each may be
  // empty (a program without windows, in a test): the procedure then does without.
  struct Hooks {
    // Shows the cutting plan's window. The fabrication sheet's menu opens it too, and no window
    // knows another: the program built with its windows connects them.
    std::function<void()> showCutPlan;
    // Creates the profile window, hidden, the first time a transfer needs its boxes.
    std::function<void()> createProfileWindow;
    // Hides the main window's options panel before the model rules run.
    std::function<void()> hideOptions;
    // The words the main window shows beside a field of the model ("HAUTEUR IMPOSTE" for "HaImp"),
    // for a message about it; empty when it shows none.
    std::function<std::string(const std::string& field)> fieldLabel;
    // What the main window shows from each screen redraw besides the drawing and the price (the
    // thermal estimate); `dessine` is false when the redraw was refused.
    std::function<void(bool dessine)> afterRedraw;
    // What a dossier's fabrication sheet shows in the room its page leaves (the thermal estimate),
    // made from the design in millimetres before the sheet's pass.
    std::function<std::function<void(DrawingSurface& page, double x, double y, double largeur, double hauteur)>()>
        blocDossier;
  } hooks;
  // While the sheet of a dossier is printed: the block its page carries at x, y, at most `largeur`
  // wide and `hauteur` high (nothing drawn when it does not fit).
  std::function<void(DrawingSurface& page, double x, double y, double largeur, double hauteur)> blocFiche;

  // What the main window's canvas shows, so that a window resized draws it again at its new size.
  enum class Vue { Rien, Porte, VueReduite } vue = Vue::Rien;
  // The main window's value changes counted when that drawing was made: a field edited since (and
  // not yet confirmed) leaves the drawing as it is on a resize.
  uint64_t vueValeurs = 0;
  // The part of the canvas shown when that drawing was made, in twips: a resize to the same size
  // (a window shown again) leaves it as it is.
  double vueLargeur = 0, vueHauteur = 0;

  // True once a quit command ran; the event loop ends.
  bool quitting = false;

  // The steps of the design for undo and redo, and whether it is saved.
  History history;
  // Demonstrations running (one may run inside another's pause), and the request to stop them
  // after the sheet being shown.
  int demonstrations = 0;
  bool stopDemonstration = false;
  // When set, the print commands draw on this page without a print dialog: an export to a file.
  DrawingSurface* exportPage = nullptr;
  // The folder of the last export, where the next export's dialog starts.
  std::string exportFolder;
};
