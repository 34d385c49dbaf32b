#include "tax/tax_engine.hpp"

#include <algorithm>
#include <string>

#include "tax/tariff.hpp"
#include "tax/tax_items.hpp"

namespace qv::tax {
namespace {

// Upper bound for any amount: far above any real return, far below where sums could overflow.
constexpr Cents maxAmount = euros(1'000'000'000);
constexpr int maxDistanceKm = 10'000;

Cents floorToEuro(Cents amount) {
    return amount >= 0 ? amount / 100 * 100 : -((-amount + 99) / 100 * 100);
}

Cents percentOf(Cents amount, std::int64_t percent) {
    return amount * percent / 100;
}

int daysIn(int year) {
    return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
}

const YearParameters& parametersOrThrow(int year) {
    const YearParameters* parameters = parametersFor(year);
    if (!parameters)
        throw TaxInputError(
            "year", "must be between " + std::to_string(firstYear) + " and " + std::to_string(lastYear));
    return *parameters;
}

// Checks a case before any figure is computed. Field paths are only spelt out for an error, so a
// valid case costs no string building.
class Validator {
public:
    void check(const TaxCase& c) const {
        const int yearDays = daysIn(c.year);
        const std::size_t expected = c.filingStatus == FilingStatus::joint ? 2 : 1;
        if (c.persons.size() != expected)
            throw TaxInputError("persons", c.filingStatus == FilingStatus::joint
                                               ? "joint assessment needs exactly two persons"
                                               : "single assessment needs exactly one person");
        bool anyStatement = false;
        bool anyChurchMember = false;
        for (std::size_t i = 0; i < c.persons.size(); ++i) {
            const Person& p = c.persons[i];
            const auto person = [i](const char* field) {
                return "persons[" + std::to_string(i) + "]." + field;
            };
            anyChurchMember = anyChurchMember || p.churchMember;
            anyStatement = anyStatement || !p.wageStatements.empty();
            for (std::size_t s = 0; s < p.wageStatements.size(); ++s) {
                const WageStatement& w = p.wageStatements[s];
                const auto field = [&](const char* name) {
                    return person("wageStatements[") + std::to_string(s) + "]." + name;
                };
                amount(w.grossWage, field, "grossWage");
                amount(w.wageTax, field, "wageTax");
                amount(w.solidaritySurcharge, field, "solidaritySurcharge");
                amount(w.churchTax, field, "churchTax");
                amount(w.pensionEmployer, field, "pensionEmployer");
                amount(w.pensionEmployee, field, "pensionEmployee");
                amount(w.healthEmployee, field, "healthEmployee");
                amount(w.careEmployee, field, "careEmployee");
                amount(w.unemploymentEmployee, field, "unemploymentEmployee");
                amount(w.healthSubsidyEmployer, field, "healthSubsidyEmployer");
                if (w.wageTax > w.grossWage) throw TaxInputError(field("wageTax"), "exceeds the gross wage");
            }
            int commuteDays = 0;
            for (std::size_t k = 0; k < p.commutes.size(); ++k) {
                const Commute& m = p.commutes[k];
                const auto field = [&](const char* name) {
                    return person("commutes[") + std::to_string(k) + "]." + name;
                };
                days(m.days, yearDays, field, "days");
                if (m.distanceKm < 0 || m.distanceKm > maxDistanceKm)
                    throw TaxInputError(field("distanceKm"),
                                        "must be between 0 and " + std::to_string(maxDistanceKm));
                commuteDays += m.days;
            }
            days(commuteDays, yearDays, person, "commutes");
            days(p.homeOfficeDays, yearDays, person, "homeOfficeDays");
            if (commuteDays + p.homeOfficeDays > yearDays)
                throw TaxInputError(person("homeOfficeDays"),
                                    "commuting and home-office days together exceed the " +
                                        std::to_string(yearDays) + " days of the year");
            amount(p.workEquipment, person, "workEquipment");
            amount(p.otherWorkExpenses, person, "otherWorkExpenses");
            amount(p.additionalPensionContributions, person, "additionalPensionContributions");
            amount(p.privateHealthAndCare, person, "privateHealthAndCare");
            amount(p.otherInsurance, person, "otherInsurance");
        }
        if (!anyStatement) throw TaxInputError("persons", "no wage statement given");
        if (anyChurchMember && !c.residence)
            throw TaxInputError("residence", "is needed for the church tax of a church member");
        const auto top = [](const char* name) { return std::string(name); };
        amount(c.donations, top, "donations");
        amount(c.churchTaxPaid, top, "churchTaxPaid");
        amount(c.householdMinijob, top, "householdMinijob");
        amount(c.householdServices, top, "householdServices");
        amount(c.craftsmenLabour, top, "craftsmenLabour");
    }

private:
    template <class Path>
    static void amount(Cents value, const Path& path, const char* name) {
        if (value < 0) throw TaxInputError(path(name), "must not be negative");
        if (value > maxAmount) throw TaxInputError(path(name), "is implausibly large");
    }
    template <class Path>
    static void days(int value, int daysInYear, const Path& path, const char* name) {
        if (value < 0 || value > daysInYear)
            throw TaxInputError(path(name), "must be between 0 and " + std::to_string(daysInYear));
    }
};

WorkExpenses workExpenses(const YearParameters& y, const Person& p, Cents wages) {
    WorkExpenses e;
    Cents withCar = 0, withoutCar = 0;
    for (const Commute& m : p.commutes) {
        const Cents perDay = std::min(m.distanceKm, 20) * y.distanceRateFirst20Km +
                             std::max(m.distanceKm - 20, 0) * y.distanceRateFrom21stKm;
        (m.ownCar ? withCar : withoutCar) += perDay * m.days;
        e.commuteDays += m.days;
    }
    if (p.commutes.size() == 1) e.singleCommuteKm = p.commutes.front().distanceKm;
    e.homeOfficeDays = p.homeOfficeDays;
    e.commuting = withCar + std::min(withoutCar, y.distanceCapWithoutCar);
    e.homeOffice = std::min(p.homeOfficeDays * y.homeOfficePerDay, y.homeOfficeYearlyMax);
    e.equipment = p.workEquipment;
    e.other = p.otherWorkExpenses;
    e.itemised = e.commuting + e.homeOffice + e.equipment + e.other;
    e.lumpSum = std::min(y.employeeLumpSum, wages);
    e.deducted = std::max(e.itemised, e.lumpSum);
    return e;
}

}  // namespace

std::int64_t tariffTax(int year, std::int64_t taxableIncomeEuros, bool joint) {
    const YearParameters& parameters = parametersOrThrow(year);
    if (taxableIncomeEuros < 0) throw TaxInputError("taxableIncome", "must not be negative");
    if (taxableIncomeEuros > maxAmount / 100) throw TaxInputError("taxableIncome", "is implausibly large");
    return qv::tax::tariffTax(parameters, taxableIncomeEuros, joint);
}

Assessment assess(const TaxCase& c) {
    const YearParameters& y = parametersOrThrow(c.year);
    Validator{}.check(c);
    const bool joint = c.filingStatus == FilingStatus::joint;

    Assessment a;
    a.parameters = &y;
    a.joint = joint;
    a.persons.resize(c.persons.size());

    Cents pensionPaid = 0, pensionEmployer = 0, basicHealth = 0, otherInsurancePaid = 0,
          otherInsuranceCap = 0;
    for (std::size_t i = 0; i < c.persons.size(); ++i) {
        const Person& p = c.persons[i];
        PersonAssessment& pa = a.persons[i];
        Cents health = 0, subsidy = 0;
        for (const WageStatement& w : p.wageStatements) {
            pa.wages += w.grossWage;
            a.withheldWageTax += w.wageTax;
            a.withheldSolidarity += w.solidaritySurcharge;
            a.withheldChurchTax += w.churchTax;
            pensionPaid += w.pensionEmployee + w.pensionEmployer;
            pensionEmployer += w.pensionEmployer;
            health += w.healthEmployee;
            basicHealth += w.careEmployee;
            otherInsurancePaid += w.unemploymentEmployee;
            subsidy += w.healthSubsidyEmployer;
        }
        // § 10 (1) no. 3 letter a sentence 4 EStG: statutory health contributions with a sick-pay entitlement count
        // as basic cover less 4 %; the 4 % share itself is a further insurance contribution under
        // § 10 (1) no. 3a ("soweit diese nicht nach Nummer 3 zu berücksichtigen sind") and so enters
        // the capped other insurance below rather than being dropped.
        const Cents sickPayShare = percentOf(health, y.sickPayHealthReductionPercent);
        basicHealth += health - sickPayShare + std::max<Cents>(0, p.privateHealthAndCare - subsidy);
        otherInsurancePaid += sickPayShare;
        pensionPaid += p.additionalPensionContributions;
        otherInsurancePaid += p.otherInsurance;
        // The higher cap is for those who pay their health insurance entirely themselves; employees and
        // spouses insured through their family keep the lower one.
        const bool paysHealthAlone = p.wageStatements.empty() && p.privateHealthAndCare > 0;
        otherInsuranceCap += paysHealthAlone ? y.otherInsuranceCapOthers : y.otherInsuranceCapEmployee;
        pa.expenses = workExpenses(y, p, pa.wages);
        pa.income = pa.wages - pa.expenses.deducted;
        a.totalIncome += pa.income;
    }

    // Provision for old age, health and other risks.
    const std::size_t personCount = c.persons.size();
    a.pensionPaid = pensionPaid;
    a.pensionDeductible = std::max<Cents>(
        0, percentOf(std::min(pensionPaid, y.pensionMaximum * static_cast<Cents>(personCount)),
                     y.pensionDeductiblePercent) -
               pensionEmployer);
    a.basicHealthDeductible = basicHealth;
    a.otherInsurancePaid = otherInsurancePaid;
    a.otherInsuranceDeductible =
        std::max(basicHealth, std::min(basicHealth + otherInsurancePaid, otherInsuranceCap)) - basicHealth;
    a.provision = a.pensionDeductible + a.basicHealthDeductible + a.otherInsuranceDeductible;

    // Church tax paid, donations up to their share of the income, or the lump sum when higher.
    a.churchTaxPaid = a.withheldChurchTax + c.churchTaxPaid;
    a.donationsDeductible =
        std::min(c.donations, percentOf(std::max<Cents>(a.totalIncome, 0), y.donationCapPercentOfIncome));
    a.otherSpecialExpensesLumpSum = y.specialExpensesLumpSum * static_cast<Cents>(personCount);
    a.otherSpecialExpenses = std::max(a.churchTaxPaid + a.donationsDeductible, a.otherSpecialExpensesLumpSum);
    a.specialExpenses = a.provision + a.otherSpecialExpenses;

    a.taxableIncome = std::max<Cents>(0, floorToEuro(a.totalIncome - a.specialExpenses));
    a.tariffTax = qv::tax::tariffTax(y, a.taxableIncome / 100, joint) * 100;

    a.minijobCredit =
        std::min(percentOf(c.householdMinijob, y.householdCreditPercent), y.householdMinijobCreditMax);
    a.servicesCredit =
        std::min(percentOf(c.householdServices, y.householdCreditPercent), y.householdServicesCreditMax);
    a.craftsmenCredit =
        std::min(percentOf(c.craftsmenLabour, y.householdCreditPercent), y.craftsmenCreditMax);
    a.incomeTax = floorToEuro(
        std::max<Cents>(0, a.tariffTax - (a.minijobCredit + a.servicesCredit + a.craftsmenCredit)));
    a.credits = a.tariffTax - a.incomeTax;

    a.solidarity = solidaritySurcharge(y, a.incomeTax, joint);

    // Church tax: on the whole tax when everyone (or the only person) is a member; a member married to
    // a non-member pays on the share of the tax that the basic table puts on the member's own income.
    const auto members =
        std::count_if(c.persons.begin(), c.persons.end(), [](const Person& p) { return p.churchMember; });
    if (members > 0) {
        a.churchMember = true;
        Cents base = a.incomeTax;
        if (static_cast<std::size_t>(members) < personCount) {
            const auto ownTax = [&](std::size_t i) {
                return basicTableTax(y.tariff, std::max<Cents>(0, a.persons[i].income) / 100);
            };
            const std::int64_t first = ownTax(0), second = ownTax(1);
            const std::int64_t member = c.persons[0].churchMember ? first : second;
            // 128 bits: the product of two tax amounts can pass 2^63 for absurd but accepted incomes.
            base = first + second == 0
                       ? a.incomeTax / 2
                       : static_cast<Cents>(static_cast<__int128>(a.incomeTax) * member / (first + second));
        }
        a.churchTaxBase = base;
        a.churchTax = churchTax(y, base, *c.residence);
    }

    a.withheld = a.withheldWageTax + a.withheldSolidarity + a.withheldChurchTax;
    a.assessed = a.incomeTax + a.solidarity + a.churchTax;
    a.refund = a.withheld - a.assessed;
    return a;
}

TaxResult compute(const TaxCase& taxCase) {
    const Assessment a = assess(taxCase);
    TaxResult r;
    r.year = taxCase.year;
    r.totalIncome = a.totalIncome;
    r.specialExpenses = a.specialExpenses;
    r.taxableIncome = a.taxableIncome;
    r.tariffTax = a.tariffTax;
    r.credits = a.credits;
    r.incomeTax = a.incomeTax;
    r.solidaritySurcharge = a.solidarity;
    r.churchTax = a.churchTax;
    r.withheld = a.withheld;
    r.refund = a.refund;
    r.sections = itemise(a);
    return r;
}

}  // namespace qv::tax
