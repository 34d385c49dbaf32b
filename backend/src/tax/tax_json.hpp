// JSON forms of the tax case and the result (the format is described in README.md next to this file).
#pragma once

#include <boost/json/value.hpp>

#include "tax/tax_engine.hpp"

namespace qv::tax {

enum class Language { de, en };

// Reads a tax case; amounts are euros (decimals allowed). Throws TaxInputError for a missing or
// mistyped field, an unknown key or an amount that is not a finite number.
TaxCase taxCaseFromJson(const boost::json::value& json);

// The full result with amounts in euros and both label languages.
boost::json::value toJson(const TaxResult& result);

// The itemised calculation as the client reads it: {"sections":[{"label","items":[...]}]}.
boost::json::value taxCalculationResponse(const TaxResult& result, Language language);

}  // namespace qv::tax
