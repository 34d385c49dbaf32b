#include "tax/tariff.hpp"

#include <algorithm>

namespace qv::tax {
namespace {

// The statute's y and z are the income above a zone start in units of 10,000 €. With coefficients in
// cents, (a·y + b)·y equals (a·d + b·10^4)·d / 10^10 euros for d whole euros above the start, which
// integer arithmetic gets exactly before the final rounding down.
constexpr std::int64_t tenThousand = 10'000;
constexpr std::int64_t progressionDivisor = 10'000'000'000;  // 10^10
constexpr std::int64_t centsPerEuro = 100;

std::int64_t progressionZone(Cents quadratic, Cents linear, std::int64_t aboveStart) {
    return (quadratic * aboveStart + linear * tenThousand) * aboveStart;
}

}  // namespace

std::int64_t basicTableTax(const Tariff& t, std::int64_t x) {
    if (x <= t.basicAllowance) return 0;
    if (x <= t.zone2End)
        return progressionZone(t.zone2Quadratic, t.zone2Linear, x - t.basicAllowance) / progressionDivisor;
    if (x <= t.zone3End) {
        const std::int64_t scaled = progressionZone(t.zone3Quadratic, t.zone3Linear, x - t.zone2End) +
                                    t.zone3Constant * (progressionDivisor / centsPerEuro);
        return scaled / progressionDivisor;
    }
    // Rates in percent of whole euros are cents.
    if (x <= t.zone4End) return (t.zone4Percent * x - t.zone4Deduction) / centsPerEuro;
    return (t.zone5Percent * x - t.zone5Deduction) / centsPerEuro;
}

std::int64_t tariffTax(const YearParameters& parameters, std::int64_t x, bool joint) {
    return joint ? 2 * basicTableTax(parameters.tariff, x / 2) : basicTableTax(parameters.tariff, x);
}

Cents solidaritySurcharge(const YearParameters& p, Cents incomeTax, bool joint) {
    const Cents limit = joint ? 2 * p.solidarityExemptionLimit : p.solidarityExemptionLimit;
    if (incomeTax <= limit) return 0;
    const Cents full = incomeTax * p.solidarityPerMille / 1000;
    const Cents mitigated = (incomeTax - limit) * p.solidarityMitigationPerMille / 1000;
    return std::min(full, mitigated);
}

Cents churchTax(const YearParameters& p, Cents base, State residence) {
    const bool lowerRate = residence == State::BW || residence == State::BY;
    return base * (lowerRate ? p.churchTaxPercentBwBy : p.churchTaxPercentOthers) / 100;
}

}  // namespace qv::tax
