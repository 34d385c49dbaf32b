// From the facts the interview collected to the tax engine's case, and the refund it yields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chat/content.hpp"
#include "chat/rows.hpp"
#include "tax/tax_case.hpp"
#include "tax/tax_json.hpp"

namespace qv::chat {

// A field of the case (named as tax::ItemInputs names it) that a fact gave its value; `index` is the
// person's or child's place in the case, 0 for the case's own fields.
struct FactUse {
    std::string_view field;
    int index = 0;
    std::string fact;
};

// The case as far as the facts tell it; facts not asked yet keep the case's defaults. With `uses`,
// notes each fact read for a field (not those that only decide whether a field is asked).
tax::TaxCase tax_case_from_facts(int year, const Facts& facts, std::vector<FactUse>* uses = nullptr);

// Where the case's fields came from, for the calculation to link each row to its answers: each fact
// used, as the task and question that answered it ({"taskId", "questionId"}).
tax::InputOrigins answer_origins(const std::vector<FactUse>& uses, const FactAnswers& answers);

// Refund estimate in cents (negative: back payment). A case the engine cannot compute yet (no wage
// statement so far) estimates 0.
tax::Cents refund_cents(int year, const Facts& facts);

// Every fact name the mapping reads; each must be asked somewhere in every year's content.
const std::vector<std::string>& facts_read_by_tax_case();

// Whether the content of `year` must ask `name` (a fact of the list above): some rules exist only in
// some years.
bool tax_fact_asked_in(int year, std::string_view name);

// Whether the case, and so the refund, can differ between the two sets of facts.
bool changes_tax_case(const Facts& before, const Facts& after);

}  // namespace qv::chat
