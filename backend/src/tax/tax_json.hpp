// JSON forms of the tax case and the result (the format is described in README.md next to this file).
#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tax/tax_engine.hpp"

namespace qv::tax {

enum class Language { de, en };

// Reads a tax case; amounts are euros (decimals allowed). Throws TaxInputError for a missing or
// mistyped field, an unknown key or an amount that is not a finite number.
TaxCase taxCaseFromJson(const boost::json::value& json);

// The full result with amounts in euros and both label languages.
boost::json::value toJson(const TaxResult& result);

// Where the inputs of one case came from: for a field (named as ItemInputs names it) of one person or
// child (index 0 for the case's own fields), the sources the caller defines, such as the answers that
// gave the value.
class InputOrigins {
public:
    void add(std::string_view field, int index, boost::json::object source);
    // The sources of the fields `inputs` names, each once, in the order of the fields.
    boost::json::array of(const ItemInputs& inputs) const;

private:
    struct Origin {
        std::string field;
        int index = 0;
        boost::json::object source;
    };
    std::vector<Origin> origins_;
};

// The itemised calculation as the client reads it: {"sections":[{"label","items":[...]}]}. With
// `origins`, each row computed from the case's fields lists their sources ("sources").
boost::json::value taxCalculationResponse(const TaxResult& result, Language language,
                                          const InputOrigins* origins = nullptr);

}  // namespace qv::tax
