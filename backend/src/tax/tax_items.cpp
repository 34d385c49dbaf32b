/*
 * Builds the itemised calculation from a finished Assessment as four sections: income, taxable
 * income, taxes and result. Each section is a tree of TaxItem rows that carry German and English
 * labels, optional descriptions, and the case fields each amount comes from. itemise calls one
 * builder per section in that fixed order. Every builder only reads the Assessment; the few sums
 * it forms decide what is shown or described, not what is owed. Helpers create plain and sum rows,
 * attach input fields for source lookup, format money and rates through Text, and drop zero detail
 * rows through addIfAny.
 */
#include "tax/tax_items.hpp"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace qv::tax {
namespace {

// Each Label pairs the German and the English wording of a row or section title; itemJson later
// picks one of them or writes both.
constexpr Label incomeSection{"Einkünfte", "Income"};
constexpr Label employmentSingle{"Einkünfte aus nichtselbständiger Arbeit", "Income from employment"};
// employmentRow indexes this by person position whenever the assessment is joint, so a joint
// assessment must hold at most two persons.
constexpr Label employmentOf[2]{
    {"Einkünfte aus nichtselbständiger Arbeit – Person 1", "Income from employment – person 1"},
    {"Einkünfte aus nichtselbständiger Arbeit – Person 2", "Income from employment – person 2"}};
constexpr Label grossWages{"Bruttoarbeitslohn", "Gross wages"};
constexpr Label workExpenses{"Werbungskosten", "Income-related expenses"};
constexpr Label commuting{"Wege zur Arbeit", "Commuting"};
constexpr Label homeOffice{"Homeoffice-Pauschale", "Home-office allowance"};
constexpr Label equipment{"Arbeitsmittel", "Work equipment"};
constexpr Label otherWorkExpenses{"Weitere Werbungskosten", "Other income-related expenses"};
constexpr Label totalIncome{"Summe der Einkünfte", "Total income"};
constexpr Label singleParent{"Entlastungsbetrag für Alleinerziehende", "Relief for single parents"};
constexpr Label totalAmountOfIncome{"Gesamtbetrag der Einkünfte", "Total amount of income"};

constexpr Label taxableSection{"Zu versteuerndes Einkommen", "Taxable income"};
constexpr Label provision{"Vorsorgeaufwendungen", "Insurance and pension contributions"};
constexpr Label pension{"Altersvorsorge", "Pension contributions"};
constexpr Label health{"Kranken- und Pflegeversicherung", "Health and care insurance"};
constexpr Label otherInsurance{"Weitere Versicherungen", "Other insurance"};
constexpr Label otherSpecial{"Weitere Sonderausgaben", "Other special expenses"};
constexpr Label churchTaxPaid{"Gezahlte Kirchensteuer", "Church tax paid"};
constexpr Label donations{"Spenden", "Donations"};
constexpr Label childcare{"Kinderbetreuungskosten", "Childcare costs"};
constexpr Label burdens{"Außergewöhnliche Belastungen", "Extraordinary burdens"};
constexpr Label illness{"Krankheits- und Pflegekosten", "Medical and care costs"};
constexpr Label disabilityLumpSum{"Behinderten-Pauschbetrag", "Disability lump sum"};
constexpr Label careLumpSum{"Pflege-Pauschbetrag", "Care lump sum"};
constexpr Label childAllowances{"Freibeträge für Kinder", "Allowances for children"};
// Child positions are zero-based, so index 0 gets "Kind 1" and index 11 gets "Kind 12";
// childrenRow uses furtherChild for index 12 and above.
constexpr Label childOf[]{{"Kind 1", "Child 1"},   {"Kind 2", "Child 2"},   {"Kind 3", "Child 3"},
                          {"Kind 4", "Child 4"},   {"Kind 5", "Child 5"},   {"Kind 6", "Child 6"},
                          {"Kind 7", "Child 7"},   {"Kind 8", "Child 8"},   {"Kind 9", "Child 9"},
                          {"Kind 10", "Child 10"}, {"Kind 11", "Child 11"}, {"Kind 12", "Child 12"}};
constexpr Label furtherChild{"Weiteres Kind", "Further child"};
// Same wording as the section title; it labels the closing, highlighted sum of that section.
constexpr Label taxableIncome{"Zu versteuerndes Einkommen", "Taxable income"};

constexpr Label taxesSection{"Steuern", "Taxes"};
constexpr Label tariffTax{"Einkommensteuer laut Tarif", "Income tax by tariff"};
constexpr Label credits{"Steuerermäßigungen", "Tax credits"};
constexpr Label minijob{"Minijob im Haushalt", "Mini-job in the household"};
constexpr Label services{"Haushaltsnahe Dienstleistungen", "Household services"};
constexpr Label craftsmen{"Handwerkerleistungen", "Craftsmen's services"};
constexpr Label progression{"Lohnersatzleistungen (Progressionsvorbehalt)",
                            "Wage-replacement benefits (progression clause)"};
constexpr Label childBenefit{"Hinzurechnung Kindergeld", "Child benefit added"};
constexpr Label incomeTax{"Einkommensteuer", "Income tax"};
constexpr Label solidarity{"Solidaritätszuschlag", "Solidarity surcharge"};
constexpr Label churchTax{"Kirchensteuer", "Church tax"};
constexpr Label totalTaxes{"Steuern insgesamt", "Total taxes"};

constexpr Label resultSection{"Ergebnis", "Result"};
constexpr Label alreadyPaid{"Bereits gezahlt", "Already paid"};
constexpr Label wageTax{"Lohnsteuer", "Wage tax"};
constexpr Label refund{"Voraussichtliche Erstattung", "Estimated refund"};
constexpr Label backPayment{"Voraussichtliche Nachzahlung", "Estimated back payment"};

// The case's fields behind the rows whose amounts come from the answers.
constexpr std::string_view grossWageInputs[]{"persons.wageStatements.grossWage"};
// Dotted paths run through the case's nested lists; from() pairs them with an optional person or
// child index, and InputOrigins::of matches them against recorded origins.
constexpr std::string_view commutingInputs[]{"persons.commutes"};
constexpr std::string_view homeOfficeInputs[]{"persons.homeOfficeDays", "persons.noOtherWorkplace"};
constexpr std::string_view equipmentInputs[]{"persons.workEquipment"};
constexpr std::string_view otherWorkExpenseInputs[]{"persons.otherWorkExpenses"};
constexpr std::string_view singleParentInputs[]{"singleParent"};
constexpr std::string_view pensionInputs[]{"persons.wageStatements.pensionEmployee",
                                           "persons.wageStatements.pensionEmployer",
                                           "persons.additionalPensionContributions"};
constexpr std::string_view healthInputs[]{
    "persons.wageStatements.healthEmployee", "persons.wageStatements.careEmployee",
    "persons.privateHealthAndCare", "persons.wageStatements.healthSubsidyEmployer"};
// The sick-pay share of the health contributions counts as other insurance.
constexpr std::string_view otherInsuranceInputs[]{"persons.otherInsurance",
                                                  "persons.wageStatements.unemploymentEmployee",
                                                  "persons.wageStatements.healthEmployee"};
constexpr std::string_view churchTaxPaidInputs[]{"persons.wageStatements.churchTax", "churchTaxPaid"};
constexpr std::string_view childcareInputs[]{"children.childcareCosts"};
constexpr std::string_view donationInputs[]{"donations"};
// Besides the costs, the travel lump sums of a disability.
constexpr std::string_view illnessInputs[]{"medicalCosts", "persons.disability"};
// Used without an index because persons' and children's disability lump sums are pooled into one
// row.
constexpr std::string_view disabilityInputs[]{"persons.disability", "children.disability"};
constexpr std::string_view careInputs[]{"persons.caredPersons"};
// Used per child with that child's index, so a child's row only lists sources recorded for that
// child.
constexpr std::string_view childInputs[]{"children.birthDate",      "children.fromMonth",
                                         "children.toMonth",        "children.reason",
                                         "children.childAllowance", "children.careAllowance"};
constexpr std::string_view benefitInputs[]{"persons.parentalAllowance", "persons.unemploymentBenefit",
                                           "persons.sicknessBenefit", "persons.maternityBenefit",
                                           "persons.wageStatements.wageReplacement"};
constexpr std::string_view minijobInputs[]{"householdMinijob"};
constexpr std::string_view servicesInputs[]{"householdServices"};
constexpr std::string_view craftsmenInputs[]{"craftsmenLabour"};
constexpr std::string_view wageTaxInputs[]{"persons.wageStatements.wageTax"};
constexpr std::string_view withheldSolidarityInputs[]{"persons.wageStatements.solidaritySurcharge"};
constexpr std::string_view withheldChurchTaxInputs[]{"persons.wageStatements.churchTax"};

// Produces a row with no description and no sum flags; an empty ItemInputs makes itemJson skip the
// source lookup for it.
TaxItem row(Label label, Cents value, std::optional<Operation> operation = std::nullopt,
            ItemInputs inputs = {}) {
    TaxItem item;
    item.label = label;
    item.value = value;
    item.operation = operation;
    item.inputs = inputs;
    return item;
}

// The fields a row is computed from, of every person or child or of the one at `index`.
ItemInputs from(std::span<const std::string_view> fields, std::size_t index = SIZE_MAX) {
    // SIZE_MAX marks "no index" and becomes −1, which InputOrigins::of treats as matching every
    // index; from(commutingInputs, 1), for example, restricts the sources to the second person.
    return {fields, index == SIZE_MAX ? -1 : static_cast<int>(index)};
}

// Sum rows get no operation; the important flag marks the totals the output highlights, such as
// taxable income, total taxes and the result.
TaxItem sumRow(Label label, Cents value, bool important = false) {
    TaxItem item = row(label, value);
    item.isSum = true;
    item.isImportant = important;
    return item;
}

// Overwrites both descriptions together, so a row never ends up with one language updated and the
// other stale.
void describe(TaxItem& item, std::string de, std::string en) {
    item.descriptionDe = std::move(de);
    item.descriptionEn = std::move(en);
}

// Builds a description in one language with one allocation: amounts as the language writes them
// ("1.234,56 €" or "1,234.56 €", whole euros without cents) and rates with four decimals.
class Text {
public:
    // One builder per language; the flag chooses the thousands and decimal separators, and the
    // reserve spares reallocation for the usual short descriptions.
    explicit Text(bool german) : german_(german) { text_.reserve(112); }

    Text& operator<<(std::string_view part) {
        text_ += part;
        return *this;
    }
    // Any int64 takes at most 20 characters, so the buffer always holds the digits.
    Text& operator<<(std::int64_t number) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        text_.append(buffer, end);
        return *this;
    }
    // Writes a minus sign first, then the whole euros with a group separator before every third
    // digit from the right, then the cents only when they are non-zero. For example, 123456 cents
    // gives "1.234,56 €" in German, and 100000 gives "1,000 €" in English.
    Text& money(Cents amount) {
        if (amount < 0) {
            text_ += "−";
            amount = -amount;
        }
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, amount / 100).ptr;
        const auto digits = static_cast<std::size_t>(end - buffer);
        for (std::size_t i = 0; i < digits; ++i) {
            if (i > 0 && (digits - i) % 3 == 0) text_ += german_ ? '.' : ',';
            text_ += buffer[i];
        }
        // The cents are written as exactly two digits, so 5 cents yields "05" rather than "5".
        if (amount % 100 != 0) {
            text_ += german_ ? ',' : '.';
            text_ += static_cast<char>('0' + amount % 100 / 10);
            text_ += static_cast<char>('0' + amount % 10);
        }
        text_ += " €";
        return *this;
    }
    // A rate in millionths: "23,1234 %".
    Text& rate(std::int64_t millionths) {
        *this << millionths / 10'000;
        text_ += german_ ? ',' : '.';
        // Traced example: 231234 millionths prints 23, then the four decimals 1234 digit by digit,
        // giving "23,1234 %"; leading zeros stay, so 230500 gives "23,0500 %".
        const std::int64_t decimals = millionths % 10'000;
        for (std::int64_t unit = 1'000; unit > 0; unit /= 10)
            text_ += static_cast<char>('0' + decimals / unit % 10);
        text_ += " %";
        return *this;
    }
    // Moves the text out and leaves the builder empty, so each builder is taken only once.
    std::string take() { return std::move(text_); }

private:
    bool german_;
    std::string text_;
};

// Consumes both builders; callers pass them with std::move after writing both languages.
void describe(TaxItem& item, Text de, Text en) {
    item.descriptionDe = de.take();
    item.descriptionEn = en.take();
}

// Adds a child row only when it carries an amount, so the tree shows what applies to the case.
void addIfAny(TaxItem& parent, TaxItem child) {
    // A row is kept only when it holds an amount that is non-zero, so rows whose value was reset
    // are dropped as well.
    if (child.value && *child.value != 0) parent.items.push_back(std::move(child));
}

// One person's employment income: a gross-wage row plus a work-expenses subtree; in joint
// assessments the label numbers the person.
TaxItem employmentRow(const Assessment& a, std::size_t person) {
    const PersonAssessment& p = a.persons[person];
    const WorkExpenses& e = p.expenses;
    TaxItem item = row(a.joint ? employmentOf[person] : employmentSingle, p.income, Operation::addition);
    item.items.reserve(2);
    // The gross-wage row is always shown, even at zero, and its sources are limited to this
    // person.
    item.items.push_back(row(grossWages, p.wages, Operation::addition, from(grossWageInputs, person)));

    TaxItem expenses = row(workExpenses, e.deducted, Operation::subtraction);
    // Deducted can only exceed the itemised costs when the lump sum was higher, which this note
    // tells the reader.
    if (e.deducted > e.itemised)
        describe(expenses, "Arbeitnehmer-Pauschbetrag, höher als die einzelnen Kosten",
                 "Employee lump sum, higher than the itemised costs");
    expenses.items.reserve(4);
    // Commuting and home office are added only when non-zero, like addIfAny, but they also carry a
    // day-count description.
    if (e.commuting != 0) {
        TaxItem commute = row(commuting, e.commuting, Operation::addition, from(commutingInputs, person));
        Text de(true), en(false);
        // The distance prefix appears only when there was a single way to work, giving "15 km ×
        // 220 days"; otherwise the text reads "220 days".
        if (e.singleCommuteKm) {
            de << *e.singleCommuteKm << " km × ";
            en << *e.singleCommuteKm << " km × ";
        }
        de << e.commuteDays << " Tage";
        en << e.commuteDays << " days";
        describe(commute, std::move(de), std::move(en));
        expenses.items.push_back(std::move(commute));
    }
    if (e.homeOffice != 0) {
        TaxItem office = row(homeOffice, e.homeOffice, Operation::addition, from(homeOfficeInputs, person));
        describe(office, std::move(Text(true) << e.homeOfficeDays << " Tage"),
                 std::move(Text(false) << e.homeOfficeDays << " days"));
        expenses.items.push_back(std::move(office));
    }
    // Equipment and other costs carry no description and vanish when zero.
    addIfAny(expenses, row(equipment, e.equipment, Operation::addition, from(equipmentInputs, person)));
    addIfAny(expenses,
             row(otherWorkExpenses, e.other, Operation::addition, from(otherWorkExpenseInputs, person)));
    // The expenses row is appended even when it is zero, so each person shows both wages and
    // expenses.
    item.items.push_back(std::move(expenses));
    return item;
}

// Builds one employment row per person, then the total income; the single-parent relief and the
// total amount of income follow only when a relief applies.
TaxSection incomeItems(const Assessment& a) {
    TaxSection section{incomeSection, {}};
    // The extra three slots cover the total and the two optional relief rows.
    section.items.reserve(a.persons.size() + 3);
    for (std::size_t i = 0; i < a.persons.size(); ++i) section.items.push_back(employmentRow(a, i));
    section.items.push_back(sumRow(totalIncome, a.totalIncome));
    if (a.singleParentRelief > 0) {
        TaxItem relief =
            row(singleParent, a.singleParentRelief, Operation::subtraction, from(singleParentInputs));
        // Exactly one month takes the singular form, so the text reads "1 Monat" but "5 Monate".
        const bool one = a.singleParentMonths == 1;
        describe(relief, std::move(Text(true) << a.singleParentMonths << (one ? " Monat" : " Monate")),
                 std::move(Text(false) << a.singleParentMonths << (one ? " month" : " months")));
        section.items.push_back(std::move(relief));
        section.items.push_back(sumRow(totalAmountOfIncome, a.totalAmountOfIncome));
    }
    return section;
}

// The group value is the total of extraordinary burdens, subtracted; its detail rows add up the
// deductible medical costs and the lump sums.
TaxItem burdenRow(const Assessment& a) {
    TaxItem item = row(burdens, a.extraordinaryBurdens, Operation::subtraction);
    item.items.reserve(3);
    // The medical row is kept whenever there are costs, even when the reasonable own share
    // swallows them and the deductible is 0; the description then shows why nothing is deducted.
    if (a.illnessCosts > 0) {
        TaxItem costs = row(illness, a.illnessDeductible, Operation::addition, from(illnessInputs));
        Text de(true), en(false);
        de.money(a.illnessCosts) << " abzüglich zumutbare Belastung ";
        de.money(a.reasonableShare);
        en.money(a.illnessCosts) << " less the reasonable own share of ";
        en.money(a.reasonableShare);
        describe(costs, std::move(de), std::move(en));
        item.items.push_back(std::move(costs));
    }
    addIfAny(item, row(disabilityLumpSum, a.disabilityLumpSums, Operation::addition, from(disabilityInputs)));
    addIfAny(item, row(careLumpSum, a.careLumpSums, Operation::addition, from(careInputs)));
    return item;
}

// The allowances for children with the comparison against child benefit of § 31 for each child.
TaxItem childrenRow(const Assessment& a) {
    // The group value is only the allowances granted after the comparison; when none are granted,
    // the note says child benefit won for every child.
    TaxItem item = row(childAllowances, a.childAllowancesGranted, Operation::subtraction);
    if (a.childAllowancesGranted == 0) {
        item.descriptionDe = "Kindergeld ist günstiger";
        item.descriptionEn = "Child benefit is more favourable";
    }
    item.items.reserve(a.children.size());
    for (const ChildAssessment& k : a.children) {
        // Example: a child at index 2 gets "Child 3", and one at index 12 gets "Further child".
        const Label label = k.index < std::size(childOf) ? childOf[k.index] : furtherChild;
        const Cents allowances = k.childAllowance + k.careAllowance;
        // The row starts without an operation; which branch applies below decides whether it
        // counts toward the group.
        TaxItem child = row(label, allowances, std::nullopt, from(childInputs, k.index));
        Text de(true), en(false);
        de << k.months << " Monate; ";
        en << k.months << " months; ";
        // When the allowances beat child benefit, the row becomes an addition and its allowances
        // count in the group value.
        if (k.allowancesBetter) {
            child.operation = Operation::addition;
            de << "Steuerersparnis ";
            de.money(k.taxSaving) << " höher als Kindergeld ";
            de.money(k.benefit);
            en << "tax saving ";
            en.money(k.taxSaving) << " above child benefit ";
            en.money(k.benefit);
        } else {
            // Without a value, itemJson writes no amount for this row and it has no operation, so
            // it reads as information only.
            child.value.reset();
            de << "Kindergeld ";
            de.money(k.benefit) << " günstiger als Freibeträge ";
            de.money(allowances) << " (Steuerersparnis ";
            de.money(k.taxSaving) << ")";
            en << "child benefit ";
            en.money(k.benefit) << " better than allowances of ";
            en.money(allowances) << " (tax saving ";
            en.money(k.taxSaving) << ")";
        }
        describe(child, std::move(de), std::move(en));
        item.items.push_back(std::move(child));
    }
    return item;
}

TaxSection taxableItems(const Assessment& a) {
    TaxSection section{taxableSection, {}};
    section.items.reserve(6);
    // The label mirrors the last sum of the income section, which is the total amount of income
    // only when a single-parent relief exists.
    section.items.push_back(row(a.singleParentRelief > 0 ? totalAmountOfIncome : totalIncome,
                                a.totalAmountOfIncome, Operation::addition));

    TaxItem provisionRow = row(provision, a.provision, Operation::subtraction);
    provisionRow.items.reserve(3);
    // The provision group row is always shown; its pension, health and other-insurance parts
    // appear only when non-zero.
    addIfAny(provisionRow, row(pension, a.pensionDeductible, Operation::addition, from(pensionInputs)));
    addIfAny(provisionRow, row(health, a.basicHealthDeductible, Operation::addition, from(healthInputs)));
    addIfAny(provisionRow, row(otherInsurance, a.otherInsuranceDeductible, Operation::addition,
                               from(otherInsuranceInputs)));
    section.items.push_back(std::move(provisionRow));

    TaxItem special = row(otherSpecial, a.otherSpecialExpenses, Operation::subtraction);
    special.items.reserve(3);
    // If the deduction exceeds the three itemised kinds, it must be the lump sum. For example,
    // church tax 100 €, childcare 0 € and donations 50 € against a deduction of 150 € gets no
    // note, while any higher deduction is labelled as the lump sum.
    if (a.otherSpecialExpenses > a.churchTaxPaid + a.childcareDeductible + a.donationsDeductible)
        describe(special, "Sonderausgaben-Pauschbetrag", "Special-expenses lump sum");
    addIfAny(special, row(churchTaxPaid, a.churchTaxPaid, Operation::addition, from(churchTaxPaidInputs)));
    addIfAny(special, row(childcare, a.childcareDeductible, Operation::addition, from(childcareInputs)));
    addIfAny(special, row(donations, a.donationsDeductible, Operation::addition, from(donationInputs)));
    section.items.push_back(std::move(special));
    // The burden row also appears when illness costs exist but nothing is deductible, so the
    // reasonable-share explanation stays visible.
    if (a.extraordinaryBurdens > 0 || a.illnessCosts > 0) section.items.push_back(burdenRow(a));
    if (!a.children.empty()) section.items.push_back(childrenRow(a));

    // The only important row of this section, closing it with the taxable income.
    section.items.push_back(sumRow(taxableIncome, a.taxableIncome, true));
    return section;
}

TaxSection taxItems(const Assessment& a) {
    TaxSection section{taxesSection, {}};
    section.items.reserve(7);
    TaxItem tariff = row(tariffTax, a.tariffTax, Operation::addition);
    // The joint flag alone chooses between the splitting and the basic tariff name.
    if (a.joint)
        describe(tariff, "Splittingtarif", "Splitting tariff");
    else
        describe(tariff, "Grundtarif", "Basic tariff");
    if (a.specialRate > 0) {
        // The current tariff name is streamed into the new builders before describe replaces it,
        // giving, for example, "Splittingtarif, besonderer Steuersatz 23,1234 %".
        Text de(true), en(false);
        (de << tariff.descriptionDe << ", besonderer Steuersatz ").rate(a.specialRate);
        (en << tariff.descriptionEn << ", special rate ").rate(a.specialRate);
        describe(tariff, std::move(de), std::move(en));
    }
    // The benefits hang under the tariff row without an operation, so they are not added into any
    // sum.
    if (a.progressionBenefits > 0) {
        // Shown for the rate it raises; it is no part of the sum.
        TaxItem benefits = row(progression, a.progressionBenefits, std::nullopt, from(benefitInputs));
        benefits.descriptionDe = "steuerfrei, erhöhen nur den Steuersatz";
        benefits.descriptionEn = "tax-free, they only raise the rate";
        tariff.items.push_back(std::move(benefits));
    }
    section.items.push_back(std::move(tariff));
    // Credits and the child-benefit addition are the only rows between tariff tax and income tax.
    // Without either of them, no separate income-tax row is shown, and the surcharges follow the
    // tariff directly.
    if (a.credits > 0 || a.childBenefitAdded > 0) {
        TaxItem creditRow = row(credits, a.credits, Operation::subtraction);
        addIfAny(creditRow, row(minijob, a.minijobCredit, Operation::addition, from(minijobInputs)));
        addIfAny(creditRow, row(services, a.servicesCredit, Operation::addition, from(servicesInputs)));
        addIfAny(creditRow, row(craftsmen, a.craftsmenCredit, Operation::addition, from(craftsmenInputs)));
        // The credit row is built whenever this block runs, but it is only appended when there are
        // credits to subtract.
        if (a.credits > 0) section.items.push_back(std::move(creditRow));
        if (a.childBenefitAdded > 0)
            section.items.push_back(row(childBenefit, a.childBenefitAdded, Operation::addition));
        // The income-tax row gets the sum style and also an addition sign, since it feeds the
        // total-taxes sum.
        TaxItem tax = sumRow(incomeTax, a.incomeTax);
        tax.operation = Operation::addition;
        section.items.push_back(std::move(tax));
    }
    // § 51a (2): with children the surcharges are levied on a base of their own.
    const bool ownBase = a.surchargeBase != a.incomeTax;
    // Captures ownBase by reference, so the same test decides the note for the solidarity row and
    // for the church-tax row.
    const auto baseNote = [&](TaxItem& item, Cents base) {
        if (!ownBase) return;
        Text de(true), en(false);
        (de << "Bemessungsgrundlage ").money(base) << " (mit Freibeträgen für Kinder)";
        (en << "Base ").money(base) << " (with the allowances for children)";
        describe(item, std::move(de), std::move(en));
    };
    TaxItem surcharge = row(solidarity, a.solidarity, Operation::addition);
    baseNote(surcharge, a.surchargeBase);
    section.items.push_back(std::move(surcharge));
    // The church-tax row appears only when someone in the case owes church tax, and its note shows
    // the church-tax base.
    if (a.churchMember) {
        TaxItem church = row(churchTax, a.churchTax, Operation::addition);
        baseNote(church, a.churchTaxBase);
        section.items.push_back(std::move(church));
    }
    // Closes the section with the assessed total, highlighted; the result section repeats this
    // figure as a subtraction.
    section.items.push_back(sumRow(totalTaxes, a.assessed, true));
    return section;
}

// Compares what was already paid with the assessed taxes and ends with either a refund or a back
// payment.
TaxSection resultItems(const Assessment& a) {
    TaxSection section{resultSection, {}};
    section.items.reserve(3);
    TaxItem paid = row(alreadyPaid, a.withheld, Operation::addition);
    // Wage tax is always listed under already paid; the withheld solidarity surcharge and church
    // tax appear only when non-zero.
    paid.items.push_back(row(wageTax, a.withheldWageTax, Operation::addition, from(wageTaxInputs)));
    addIfAny(paid,
             row(solidarity, a.withheldSolidarity, Operation::addition, from(withheldSolidarityInputs)));
    addIfAny(paid, row(churchTax, a.withheldChurchTax, Operation::addition, from(withheldChurchTaxInputs)));
    section.items.push_back(std::move(paid));
    // The assessed taxes are subtracted from what was paid. A refund of −25000 cents then appears
    // as a back payment of 25000 cents, shown as 250 €.
    section.items.push_back(row(totalTaxes, a.assessed, Operation::subtraction));
    // The label tells the sign, so the amount is shown as it is paid: never negative.
    section.items.push_back(a.refund >= 0 ? sumRow(refund, a.refund, true)
                                          : sumRow(backPayment, -a.refund, true));
    return section;
}

}  // namespace

// Each builder reads the assessment on its own; the order fixes the order of the sections in every
// JSON output.
std::vector<TaxSection> itemise(const Assessment& a) {
    std::vector<TaxSection> sections;
    sections.reserve(4);
    sections.push_back(incomeItems(a));
    sections.push_back(taxableItems(a));
    sections.push_back(taxItems(a));
    sections.push_back(resultItems(a));
    return sections;
}

}  // namespace qv::tax
