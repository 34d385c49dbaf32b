// The rate formulas of one year: income-tax tariff, solidarity surcharge and church tax.
#pragma once

#include <cstdint>

#include "tax/tax_parameters.hpp"

namespace qv::tax {

// Basic-table tax for a taxable income in whole euros; the result is whole euros, rounded down.
std::int64_t basicTableTax(const Tariff& tariff, std::int64_t taxableIncomeEuros);

// Basic table, or for joint assessment twice the tax on half the income (splitting).
std::int64_t tariffTax(const YearParameters& parameters, std::int64_t taxableIncomeEuros, bool joint);

// Solidarity surcharge on an assessed income tax, with the exemption limit and the mitigation zone;
// fractions of a cent are dropped.
Cents solidaritySurcharge(const YearParameters& parameters, Cents incomeTax, bool joint);

// Church tax at the rate of the state of residence; fractions of a cent are dropped.
Cents churchTax(const YearParameters& parameters, Cents base, State residence);

}  // namespace qv::tax
