// The one record of the door being designed: customer data, lengths, flags and window state.
#pragma once

#include <cstdint>
#include <string>

class DrawingSurface;

struct DoorModel {
  // Customer and sheet data.
  std::string Client, Essence, Entreprise, Tel;

  // Overall dimensions, frame and leaf members (mm).
  double Haut = 0, Larg = 0, MD = 0, TD = 0, Bat = 0, TOH = 0, TOB = 0, TOM = 0;
  int16_t CheckTOM = 0;
  double PilB = 0;
  int16_t CheckPilB = 0;
  double PilH = 0;
  int16_t CheckPilH = 0;
  double JetEau = 0;
  int16_t CheckJetEau = 0;
  double AxePoignee = 0, AxeTRmil = 0;

  // Common options.
  double RecBatDorm = 0, RecTOTD = 0, JeuSousPorte = 0, FV = 0, Larg_Rivebloc = 0, AxHorizRBloc = 0;
  int16_t NB_TRbas = 0;

  // Panels and friezes.
  double Plb = 0, Mpan = 0, Frise = 0;
  int16_t CheckFrise = 0, Check_FriseDR = 0;
  double Pommeau = 0, Dfrise = 0;

  // Grand-jour bars, tierce door, central panel, grand cadre, glazing bars, transom.
  int16_t Barreaudage = 0;
  double Ep_barreaux = 0, Rec_Barreaux = 0;
  double FXla = 0, FXpil = 0;
  int16_t Check_FXto = 0;
  double PanneauCentral = 0, TRpanCentral = 0;
  double rGC = 0, GCplein = 0, PilGCplein = 0, GCgrille = 0, PilGCgrille = 0;
  int16_t Check_PetitsBois = 0;
  double Larg_PB = 0, NB_PB_Horiz = 0, NB_PB_Verti = 0;
  int16_t Check_IMP = 0;
  double HaImp = 0, Mimp = 0, TBimp = 0, THimp = 0, PILimp = 0;
  int16_t Check_PilIMP = 0, Check_Mb = 0;
  double Mb = 0;

  // Shape of the door.
  int16_t MOD_CINTRE = 0;
  double Rayon = 0;
  int16_t MOD_TIERCE = 0, FER_GP = 0, FER_FX = 0, DesDormNon = 0;

  // Profile parameters (edited in the profile window).
  double EP = 0, FD = 0, FparmD = 0, FparmO = 0, ProfREC = 0, FparmFV = 0;
  // Thicknesses of the pieces the frame and leaf profiles do not give (mm): grand-cadre members,
  // mouldings, glazing beads, glazing bars, grille bars, panels. Kept with the profiles, not in a
  // customer sheet: a design takes the workshop's, these defaults until it confirms its own.
  double EpGC = 45, EpMoulure = 20, EpParclose = 15, EpPetitsBois = 15, EpBarreaux = 30, EpPanneau = 27;

  // Model family and grand-cadre flags, set by code.
  int16_t MOD_GC = 0, MOD_GJ = 0, MOD_1P1V = 0, MOD_CENTRAL = 0, MOD_4P = 0, MOD_2P1V = 0;
  int16_t GCBP = 0, GCHP = 0, GCHG = 0, GCHGPil = 0, GCSansPil = 0;
  int16_t SansPilH = 0, SansPilB = 0;

  // Main-window state (not stored in a sheet).
  DrawingSurface* Surface = nullptr;
  int16_t DessinEcran = 0, EtatDessin = 0, Chargement = 0, ModeOuverture = 0, ModeSauvegarde = 0;
  std::string NomModele, FichierDemo;
  double Echelle = 0;
  int16_t VueReduite = 0;
  // 1 when the window's "NE PAS UTILISER LES MODELES PREDEFINIS" box is ticked: the families' rules
  // are left out of the pass.
  int16_t SansRegles = 0;
  int16_t LargFenetre = 0, HautFenetre = 0;
  double RatioLargeur = 0, RatioEcran = 0;

  // Price estimate; 32-bit because the 16-bit amounts overflow for big glazing-bar counts.
  int32_t PX_total = 0, PX_base = 0, PX_JetEau = 0, PX_Barreaudage = 0, PX_PetitsBois = 0, PX_Frise = 0;

  bool operator==(const DoorModel&) const = default;
};
