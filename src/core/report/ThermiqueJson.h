// The thermal estimate as JSON, for the report's "thermique" key and `vantora thermique --json`.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "thermal/Thermique.h"

// Areas in m², lengths in m, U in W/(m²·K), Ψ in W/(m·K); null for a design that has none.
nlohmann::ordered_json thermiqueJson(const std::optional<EstimationThermique>& e);
