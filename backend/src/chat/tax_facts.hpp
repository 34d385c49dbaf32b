// From the facts the interview collected to the tax engine's case, and the refund it yields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chat/content.hpp"
#include "tax/tax_case.hpp"

namespace qv::chat {

// The case as far as the facts tell it; facts not asked yet keep the case's defaults.
tax::TaxCase tax_case_from_facts(int year, const Facts& facts);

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
