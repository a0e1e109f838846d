// The program's web site and contact address: the about box, the "&?" menu and the help show these.
#pragma once

inline constexpr const char* kSiteWeb = "https://www.vantora-menuiserie.fr";
inline constexpr const char* kAdresseContact = "contact@vantora-menuiserie.fr";
