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

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 ? daysIn(year) - 337 : days[month - 1];
}

// The last month of `year` at whose beginning the child had not yet completed `age` years (0: none).
// A year of life is completed at the end of the day before the birthday (§§ 187 (2), 188 (2) BGB), so
// a child born on the first of a month has completed it at the beginning of its birthday's month.
int lastMonthUnderAge(const Child& k, int age, int year) {
    const int birthdayYear = k.birthYear + age;
    if (birthdayYear > year) return 12;
    if (birthdayYear < year) return 0;
    return k.birthDay > 1 ? k.birthMonth : k.birthMonth - 1;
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
    explicit Validator(const YearParameters& y) : y_(y) {}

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
                amount(w.wageReplacement, field, "wageReplacement");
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
            if (p.homeOfficeDays > 0 && y_.homeOfficeYearlyMax == 0)
                throw TaxInputError(person("homeOfficeDays"),
                                    "the home-office lump sum exists from 2020 (§ 4 (5) no. 6b EStG)");
            if (p.noOtherWorkplace && !y_.homeOfficeOnCommutingDay)
                throw TaxInputError(person("noOtherWorkplace"),
                                    "applies from 2023 (§ 4 (5) no. 6c EStG); until 2022 a home-office day "
                                    "cannot also be a commuting day");
            // From 2023 a home-office day may also be a commuting day when no other workplace is
            // available for the work at home (§ 4 (5) sentence 1 no. 6c sentence 2 EStG).
            if (!p.noOtherWorkplace && commuteDays + p.homeOfficeDays > yearDays)
                throw TaxInputError(person("homeOfficeDays"),
                                    "commuting and home-office days together exceed the " +
                                        std::to_string(yearDays) + " days of the year");
            amount(p.workEquipment, person, "workEquipment");
            amount(p.otherWorkExpenses, person, "otherWorkExpenses");
            amount(p.additionalPensionContributions, person, "additionalPensionContributions");
            amount(p.privateHealthAndCare, person, "privateHealthAndCare");
            amount(p.otherInsurance, person, "otherInsurance");
            amount(p.parentalAllowance, person, "parentalAllowance");
            amount(p.unemploymentBenefit, person, "unemploymentBenefit");
            amount(p.sicknessBenefit, person, "sicknessBenefit");
            amount(p.maternityBenefit, person, "maternityBenefit");
            disability(p.disability, [&](const char* name) { return person("disability.") + name; });
            for (std::size_t k = 0; k < p.caredPersons.size(); ++k) {
                const CaredPerson& cared = p.caredPersons[k];
                const auto field = [&](const char* name) {
                    return person("caredPersons[") + std::to_string(k) + "]." + name;
                };
                if (cared.careGrade < 0 || cared.careGrade > 5 || (cared.careGrade == 0 && !cared.helpless))
                    throw TaxInputError(field("careGrade"),
                                        "must be a care grade from 1 to 5 (0 only for a helpless person)");
                if (cared.otherCarers < 0 || cared.otherCarers > 99)
                    throw TaxInputError(field("otherCarers"), "must be between 0 and 99");
            }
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
        amount(c.medicalCosts, top, "medicalCosts");
        bool anyChildAtHome = false;
        for (std::size_t i = 0; i < c.children.size(); ++i) {
            child(c, c.children[i], i);
            anyChildAtHome = anyChildAtHome || !c.children[i].livesElsewhere;
        }
        if (c.singleParent && c.filingStatus == FilingStatus::joint)
            throw TaxInputError("singleParent", "excludes joint assessment (§ 24b (1) EStG)");
        if (c.singleParent && !anyChildAtHome)
            throw TaxInputError("singleParent", "needs a child living in the household (§ 24b (1) EStG)");
    }

private:
    const YearParameters& y_;

    void child(const TaxCase& c, const Child& k, std::size_t i) const {
        const auto field = [i](const char* name) { return "children[" + std::to_string(i) + "]." + name; };
        const int year = c.year;
        if (k.birthYear < year - 150 || k.birthMonth < 1 || k.birthMonth > 12 || k.birthDay < 1 ||
            k.birthDay > daysInMonth(k.birthYear, k.birthMonth))
            throw TaxInputError(field("birthDate"), "must be a date such as \"2015-06-30\"");
        if (k.birthYear > year)
            throw TaxInputError(field("birthDate"), "lies after the tax year " + std::to_string(year));
        if (k.fromMonth < 1 || k.fromMonth > 12)
            throw TaxInputError(field("fromMonth"), "must be between 1 and 12");
        if (k.toMonth < 1 || k.toMonth > 12)
            throw TaxInputError(field("toMonth"), "must be between 1 and 12");
        if (k.fromMonth > k.toMonth) throw TaxInputError(field("fromMonth"), "lies after toMonth");
        if (k.birthYear == year && k.fromMonth < k.birthMonth)
            throw TaxInputError(field("fromMonth"), "lies before the month of birth");
        const BurdenParameters& b = y_.burdens;
        if (k.reason != AdultReason::disability) {
            const int limit = k.reason == AdultReason::training     ? b.trainingAge
                              : k.reason == AdultReason::jobSeeking ? b.jobSeekingAge
                                                                    : b.adultAge;
            const int last = lastMonthUnderAge(k, limit, year);
            if (last == 0)
                throw TaxInputError(field("reason"),
                                    "the child was " + std::to_string(limit) + " or older all year; " +
                                        (k.reason == AdultReason::none
                                             ? "name the reason it still counts (training, jobSeeking, "
                                               "disability)"
                                             : "that reason counts only until " + std::to_string(limit)));
            if (k.toMonth > last)
                throw TaxInputError(field("toMonth"),
                                    "the child counts only until month " + std::to_string(last) +
                                        ", the last it began under " + std::to_string(limit) +
                                        (k.reason == AdultReason::none
                                             ? "; name the reason it counts after (training, jobSeeking, "
                                               "disability)"
                                             : ""));
        }
        amount(k.childcareCosts, field, "childcareCosts");
        if (k.childcareCosts > 0) {
            if (k.livesElsewhere)
                throw TaxInputError(field("childcareCosts"),
                                    "count only for a child in the household (§ 10 (1) no. 5 EStG)");
            // A disabled child counts without age limit (§ 10 (1) no. 5 sentence 1): as the reason it
            // still counts after 18, or as a degree of disability for a younger child.
            const bool disabled = k.reason == AdultReason::disability || k.disability.degree > 0;
            if (!disabled && lastMonthUnderAge(k, b.childcareAge, year) == 0)
                throw TaxInputError(field("childcareCosts"),
                                    "count only for a child under " + std::to_string(b.childcareAge) +
                                        " or a disabled child (§ 10 (1) no. 5 EStG)");
        }
        disability(k.disability, [&](const char* name) { return field("disability.") + name; });
        if (k.benefitOrdinal < 0 || k.benefitOrdinal > 30)
            throw TaxInputError(field("benefitOrdinal"), "must be between 1 and 30, or 0 for the list order");
    }

    template <class Path>
    static void disability(const Disability& d, const Path& path) {
        if (d.degree != 0 && (d.degree < 20 || d.degree > 100 || d.degree % 10 != 0))
            throw TaxInputError(path("degree"), "must be 0 or a degree from 20 to 100 in steps of 10");
        if (d.degree == 0 && (d.walkingImpaired || d.severelyWalkingImpaired || d.blind || d.helpless))
            throw TaxInputError(path("degree"), "is needed with a mark (G, aG, Bl, TBl, H)");
    }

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

// Halves of the allowances this return takes for a child: 2 (both) or 1.
int halves(AllowanceShare share, bool joint) {
    if (share == AllowanceShare::standard) return joint ? 2 : 1;
    return share == AllowanceShare::full ? 2 : 1;
}

bool bornBefore(const Child& l, const Child& r) {
    if (l.birthYear != r.birthYear) return l.birthYear < r.birthYear;
    if (l.birthMonth != r.birthMonth) return l.birthMonth < r.birthMonth;
    return l.birthDay < r.birthDay;
}

Cents disabilityLumpSum(const BurdenParameters& b, const Disability& d) {
    if (d.blind || d.helpless) return b.disabilityLumpSumBlindOrHelpless;
    if (d.degree < 20) return 0;
    return b.disabilityLumpSums[static_cast<std::size_t>(d.degree / 10 - 2)];
}

// § 33 (2a): the higher of the two travel lump sums the certificate allows, or none.
Cents transportLumpSum(const BurdenParameters& b, const Disability& d) {
    if (d.severelyWalkingImpaired || d.blind || d.helpless) return b.transportLumpSumSevere;
    if (d.degree >= 80 || (d.degree >= 70 && d.walkingImpaired)) return b.transportLumpSum;
    return 0;
}

// § 33 (3): the reasonable own share, each bracket's percentage on the part of the total amount of income
// within that bracket (BFH, 19 January 2017, VI R 75/14).
Cents reasonableShare(const BurdenParameters& b, Cents totalAmountOfIncome, bool joint,
                      std::size_t children) {
    const std::size_t column = children >= 3 ? 3 : children >= 1 ? 2 : joint ? 1 : 0;
    const auto& percent = b.ownSharePercent[column];
    const Cents income = std::max<Cents>(0, totalAmountOfIncome);
    const Cents first = std::min(income, b.ownShareBracket1);
    const Cents second =
        std::clamp<Cents>(income - b.ownShareBracket1, 0, b.ownShareBracket2 - b.ownShareBracket1);
    const Cents third = std::max<Cents>(0, income - b.ownShareBracket2);
    return percentOf(first, percent[0]) + percentOf(second, percent[1]) + percentOf(third, percent[2]);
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
    Validator{y}.check(c);
    const bool joint = c.filingStatus == FilingStatus::joint;
    const BurdenParameters& b = y.burdens;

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
            pa.benefits += w.wageReplacement;
        }
        // § 10 (1) no. 3 letter a sentence 4 EStG: statutory health contributions with a sick-pay
        // entitlement count as basic cover less 4 %; the 4 % share itself is a further insurance
        // contribution under § 10 (1) no. 3a ("soweit diese nicht nach Nummer 3 zu berücksichtigen
        // sind") and so enters the capped other insurance below rather than being dropped.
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

        // Wage-replacement benefits raise only the rate (§ 32b (1) sentence 1 no. 1 EStG). They are
        // reduced by the employee lump sum as far as the wages did not use it (§ 32b (2) sentence 1
        // no. 1 letter a); higher itemised costs leave nothing of it (BFH, 25 September 2014, III R 61/12).
        pa.benefits += p.parentalAllowance + p.unemploymentBenefit + p.sicknessBenefit + p.maternityBenefit;
        if (pa.benefits > 0) {
            const Cents lumpSumLeft =
                pa.expenses.itemised > pa.expenses.lumpSum ? 0 : y.employeeLumpSum - pa.expenses.lumpSum;
            pa.benefitsLumpSum = std::min(pa.benefits, lumpSumLeft);
            a.progressionBenefits += pa.benefits - pa.benefitsLumpSum;
        }

        // Disability lump sum (§ 33b (3)) and travel lump sum (§ 33 (2a)); care lump sum (§ 33b (6)).
        pa.disabilityLumpSum = disabilityLumpSum(b, p.disability);
        pa.transportLumpSum = transportLumpSum(b, p.disability);
        for (const CaredPerson& cared : p.caredPersons) {
            const Cents full = std::max(b.careLumpSums[static_cast<std::size_t>(cared.careGrade)],
                                        cared.helpless ? b.careLumpSumHelpless : Cents{0});
            // Shared among everyone who cares for the person (§ 33b (6) sentence 6).
            pa.careLumpSum += full / (1 + cared.otherCarers);
        }
    }

    // Children: months, allowances for the share this return takes, child benefit counted against them.
    const ChildParameters& kp = y.children;
    a.children.resize(c.children.size());
    for (std::size_t i = 0; i < c.children.size(); ++i) {
        const Child& k = c.children[i];
        ChildAssessment& ka = a.children[i];
        ka.index = i;
        ka.months = k.toMonth - k.fromMonth + 1;
        const int childHalves = halves(k.childAllowance, joint), careHalves = halves(k.careAllowance, joint);
        // § 32 (6) sentence 5: a twelfth less for each month without entitlement.
        ka.childAllowance = kp.childAllowancePerParent * childHalves * ka.months / 12;
        ka.careAllowance = kp.careAllowancePerParent * careHalves * ka.months / 12;
        // § 66 (1): the monthly child benefit by the child's place, oldest first unless given; twins in
        // the order of the list.
        int ordinal = k.benefitOrdinal;
        if (ordinal == 0) {
            ordinal = 1;
            for (std::size_t j = 0; j < c.children.size(); ++j)
                ordinal += bornBefore(c.children[j], k) || (j < i && !bornBefore(k, c.children[j])) ? 1 : 0;
        }
        ka.benefitOrdinal = ordinal;
        const Cents monthly = ordinal <= 2   ? kp.benefitFirstAndSecond
                              : ordinal == 3 ? kp.benefitThird
                                             : kp.benefitFourthOn;
        Cents entitlement = monthly * ka.months;
        if (kp.benefitRaiseMonth > 0)
            entitlement +=
                kp.benefitRaise * std::max(0, k.toMonth - std::max(k.fromMonth, kp.benefitRaiseMonth) + 1);
        if (kp.benefitBonusMonth >= k.fromMonth && kp.benefitBonusMonth <= k.toMonth &&
            kp.benefitBonusMonth > 0)
            entitlement += kp.benefitBonus;
        // § 31 sentence 4: the entitlement counts in the measure of the child allowance.
        ka.benefit = entitlement * childHalves / 2;
        a.childAllowancesAll += ka.childAllowance + ka.careAllowance;
        if (k.childcareCosts > 0)
            ka.childcare =
                std::min(k.childcareCosts * kp.childcarePercentTimes3 / 300, kp.childcareMaxPerChild);
        a.childcareDeductible += ka.childcare;
        // § 33b (5): the child's lump sum passes to the parents, half each unless one has the whole
        // child allowance.
        ka.disabilityLumpSum = disabilityLumpSum(b, k.disability) * childHalves / 2;
    }

    // § 24b: relief for single parents, a twelfth for each month with a child in the household, raised
    // for each further child in that month (§ 24b (2) sentence 2, (4)).
    if (c.singleParent) {
        Cents twelfths = 0;
        for (int month = 1; month <= 12; ++month) {
            int atHome = 0;
            for (const Child& k : c.children)
                atHome += !k.livesElsewhere && k.fromMonth <= month && month <= k.toMonth ? 1 : 0;
            if (atHome == 0) continue;
            ++a.singleParentMonths;
            twelfths += kp.singleParentRelief + (atHome - 1) * kp.singleParentReliefFurtherChild;
        }
        a.singleParentRelief = twelfths / 12;
    }
    a.totalAmountOfIncome = a.totalIncome - a.singleParentRelief;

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

    // Church tax paid, childcare costs, donations up to their share of the total amount of income
    // (§ 10b (1): Gesamtbetrag der Einkünfte), or the lump sum of § 10c when higher.
    a.churchTaxPaid = a.withheldChurchTax + c.churchTaxPaid;
    a.donationsDeductible = std::min(
        c.donations, percentOf(std::max<Cents>(a.totalAmountOfIncome, 0), y.donationCapPercentOfIncome));
    a.otherSpecialExpensesLumpSum = y.specialExpensesLumpSum * static_cast<Cents>(personCount);
    a.otherSpecialExpenses = std::max(a.churchTaxPaid + a.childcareDeductible + a.donationsDeductible,
                                      a.otherSpecialExpensesLumpSum);
    a.specialExpenses = a.provision + a.otherSpecialExpenses;

    // Extraordinary burdens: costs of illness and care above the reasonable own share (§ 33), and the
    // lump sums for disability and care (§ 33b).
    for (const PersonAssessment& pa : a.persons) {
        a.illnessCosts += pa.transportLumpSum;
        a.disabilityLumpSums += pa.disabilityLumpSum;
        a.careLumpSums += pa.careLumpSum;
    }
    for (const ChildAssessment& ka : a.children) a.disabilityLumpSums += ka.disabilityLumpSum;
    a.illnessCosts += c.medicalCosts;
    if (a.illnessCosts > 0) {
        a.reasonableShare = reasonableShare(b, a.totalAmountOfIncome, joint, c.children.size());
        a.illnessDeductible = std::max<Cents>(0, a.illnessCosts - a.reasonableShare);
    }
    a.extraordinaryBurdens = a.illnessDeductible + a.disabilityLumpSums + a.careLumpSums;
    a.income = a.totalAmountOfIncome - a.specialExpenses - a.extraordinaryBurdens;

    // The tariff, with the special rate of § 32b when benefits raise it.
    const auto tariffOn = [&](Cents income, std::int64_t* rate) {
        const std::int64_t x = std::max<Cents>(0, floorToEuro(income)) / 100;
        if (a.progressionBenefits == 0 || x == 0) return qv::tax::tariffTax(y, x, joint) * 100;
        // § 32b (2): the rate of the tariff on the income plus the benefits, applied to the income alone.
        const std::int64_t extended = (x * 100 + a.progressionBenefits) / 100;
        const std::int64_t special =
            static_cast<std::int64_t>(static_cast<__int128>(qv::tax::tariffTax(y, extended, joint)) *
                                      b.progressionRateScale / extended);
        if (rate) *rate = special;
        return static_cast<Cents>(static_cast<__int128>(x) * special / b.progressionRateScale) * 100;
    };

    // § 31: for each child, oldest first, the allowances are deducted only when the tax they save
    // exceeds the child benefit counted for the child; the benefit is then added to the tax (§ 2 (6)).
    std::vector<std::size_t> byAge(a.children.size());
    for (std::size_t i = 0; i < byAge.size(); ++i) byAge[i] = i;
    std::stable_sort(byAge.begin(), byAge.end(),
                     [&](std::size_t l, std::size_t r) { return bornBefore(c.children[l], c.children[r]); });
    for (std::size_t i : byAge) {
        ChildAssessment& ka = a.children[i];
        const Cents allowances = ka.childAllowance + ka.careAllowance;
        const Cents without = tariffOn(a.income - a.childAllowancesGranted, nullptr);
        const Cents with = tariffOn(a.income - a.childAllowancesGranted - allowances, nullptr);
        ka.taxSaving = without - with;
        ka.allowancesBetter = ka.taxSaving > ka.benefit;
        if (ka.allowancesBetter) {
            a.childAllowancesGranted += allowances;
            a.childBenefitAdded += ka.benefit;
        }
    }

    a.taxableIncome = std::max<Cents>(0, floorToEuro(a.income - a.childAllowancesGranted));
    a.tariffTax = tariffOn(a.taxableIncome, &a.specialRate);

    a.minijobCredit =
        std::min(percentOf(c.householdMinijob, y.householdCreditPercent), y.householdMinijobCreditMax);
    a.servicesCredit =
        std::min(percentOf(c.householdServices, y.householdCreditPercent), y.householdServicesCreditMax);
    a.craftsmenCredit =
        std::min(percentOf(c.craftsmenLabour, y.householdCreditPercent), y.craftsmenCreditMax);
    const Cents creditsClaimed = a.minijobCredit + a.servicesCredit + a.craftsmenCredit;
    const Cents reducedTax = floorToEuro(std::max<Cents>(0, a.tariffTax - creditsClaimed));
    a.credits = a.tariffTax - reducedTax;
    a.incomeTax = reducedTax + a.childBenefitAdded;

    // § 51a (2): surcharge and church tax on the tax with every allowance for children deducted, whatever
    // the comparison of § 31 chose, and without the child benefit added.
    a.surchargeBase = reducedTax;
    if (!a.children.empty() && a.childAllowancesGranted != a.childAllowancesAll) {
        const Cents taxWithAll = tariffOn(a.income - a.childAllowancesAll, nullptr);
        a.surchargeBase = floorToEuro(std::max<Cents>(0, taxWithAll - creditsClaimed));
    }
    a.solidarity = solidaritySurcharge(y, a.surchargeBase, joint);

    // Church tax: on the whole base when everyone (or the only person) is a member; a member married to
    // a non-member pays on the share of the base that the basic table puts on the member's own income.
    const auto members =
        std::count_if(c.persons.begin(), c.persons.end(), [](const Person& p) { return p.churchMember; });
    if (members > 0) {
        a.churchMember = true;
        Cents base = a.surchargeBase;
        if (static_cast<std::size_t>(members) < personCount) {
            const auto ownTax = [&](std::size_t i) {
                return basicTableTax(y.tariff, std::max<Cents>(0, a.persons[i].income) / 100);
            };
            const std::int64_t first = ownTax(0), second = ownTax(1);
            const std::int64_t member = c.persons[0].churchMember ? first : second;
            // 128 bits: the product of two tax amounts can pass 2^63 for absurd but accepted incomes.
            base =
                first + second == 0
                    ? a.surchargeBase / 2
                    : static_cast<Cents>(static_cast<__int128>(a.surchargeBase) * member / (first + second));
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
    r.singleParentRelief = a.singleParentRelief;
    r.extraordinaryBurdens = a.extraordinaryBurdens;
    r.childAllowances = a.childAllowancesGranted;
    r.childBenefitAdded = a.childBenefitAdded;
    r.progressionBenefits = a.progressionBenefits;
    r.specialRate = a.specialRate;
    r.sections = itemise(a);
    return r;
}

}  // namespace qv::tax
