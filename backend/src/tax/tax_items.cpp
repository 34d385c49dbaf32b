#include "tax/tax_items.hpp"

#include <string>

namespace qv::tax {
namespace {

constexpr Label incomeSection{"Einkünfte", "Income"};
constexpr Label employmentSingle{"Einkünfte aus nichtselbständiger Arbeit", "Income from employment"};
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

constexpr Label taxableSection{"Zu versteuerndes Einkommen", "Taxable income"};
constexpr Label provision{"Vorsorgeaufwendungen", "Insurance and pension contributions"};
constexpr Label pension{"Altersvorsorge", "Pension contributions"};
constexpr Label health{"Kranken- und Pflegeversicherung", "Health and care insurance"};
constexpr Label otherInsurance{"Weitere Versicherungen", "Other insurance"};
constexpr Label otherSpecial{"Weitere Sonderausgaben", "Other special expenses"};
constexpr Label churchTaxPaid{"Gezahlte Kirchensteuer", "Church tax paid"};
constexpr Label donations{"Spenden", "Donations"};
constexpr Label taxableIncome{"Zu versteuerndes Einkommen", "Taxable income"};

constexpr Label taxesSection{"Steuern", "Taxes"};
constexpr Label tariffTax{"Einkommensteuer laut Tarif", "Income tax by tariff"};
constexpr Label credits{"Steuerermäßigungen", "Tax credits"};
constexpr Label minijob{"Minijob im Haushalt", "Mini-job in the household"};
constexpr Label services{"Haushaltsnahe Dienstleistungen", "Household services"};
constexpr Label craftsmen{"Handwerkerleistungen", "Craftsmen's services"};
constexpr Label incomeTax{"Einkommensteuer", "Income tax"};
constexpr Label solidarity{"Solidaritätszuschlag", "Solidarity surcharge"};
constexpr Label churchTax{"Kirchensteuer", "Church tax"};
constexpr Label totalTaxes{"Steuern insgesamt", "Total taxes"};

constexpr Label resultSection{"Ergebnis", "Result"};
constexpr Label alreadyPaid{"Bereits gezahlt", "Already paid"};
constexpr Label wageTax{"Lohnsteuer", "Wage tax"};
constexpr Label refund{"Voraussichtliche Erstattung", "Estimated refund"};
constexpr Label backPayment{"Voraussichtliche Nachzahlung", "Estimated back payment"};

TaxItem row(Label label, Cents value, std::optional<Operation> operation = std::nullopt) {
    TaxItem item;
    item.label = label;
    item.value = value;
    item.operation = operation;
    return item;
}

TaxItem sumRow(Label label, Cents value, bool important = false) {
    TaxItem item = row(label, value);
    item.isSum = true;
    item.isImportant = important;
    return item;
}

void describe(TaxItem& item, std::string de, std::string en) {
    item.descriptionDe = std::move(de);
    item.descriptionEn = std::move(en);
}

// Adds a child row only when it carries an amount, so the tree shows what applies to the case.
void addIfAny(TaxItem& parent, TaxItem child) {
    if (child.value && *child.value != 0) parent.items.push_back(std::move(child));
}

TaxItem employmentRow(const Assessment& a, std::size_t person) {
    const PersonAssessment& p = a.persons[person];
    const WorkExpenses& e = p.expenses;
    TaxItem item = row(a.joint ? employmentOf[person] : employmentSingle, p.income, Operation::addition);
    item.items.push_back(row(grossWages, p.wages, Operation::addition));

    TaxItem expenses = row(workExpenses, e.deducted, Operation::subtraction);
    if (e.deducted > e.itemised)
        describe(expenses, "Arbeitnehmer-Pauschbetrag, höher als die einzelnen Kosten",
                 "Employee lump sum, higher than the itemised costs");
    TaxItem commute = row(commuting, e.commuting, Operation::addition);
    const std::string days = std::to_string(e.commuteDays);
    if (e.singleCommuteKm) {
        const std::string km = std::to_string(*e.singleCommuteKm);
        describe(commute, km + " km × " + days + " Tage", km + " km × " + days + " days");
    } else {
        describe(commute, days + " Tage", days + " days");
    }
    addIfAny(expenses, std::move(commute));
    TaxItem office = row(homeOffice, e.homeOffice, Operation::addition);
    describe(office, std::to_string(e.homeOfficeDays) + " Tage", std::to_string(e.homeOfficeDays) + " days");
    addIfAny(expenses, std::move(office));
    addIfAny(expenses, row(equipment, e.equipment, Operation::addition));
    addIfAny(expenses, row(otherWorkExpenses, e.other, Operation::addition));
    item.items.push_back(std::move(expenses));
    return item;
}

TaxSection incomeItems(const Assessment& a) {
    TaxSection section{incomeSection, {}};
    for (std::size_t i = 0; i < a.persons.size(); ++i) section.items.push_back(employmentRow(a, i));
    section.items.push_back(sumRow(totalIncome, a.totalIncome));
    return section;
}

TaxSection taxableItems(const Assessment& a) {
    TaxSection section{taxableSection, {}};
    section.items.push_back(row(totalIncome, a.totalIncome, Operation::addition));

    TaxItem provisionRow = row(provision, a.provision, Operation::subtraction);
    addIfAny(provisionRow, row(pension, a.pensionDeductible, Operation::addition));
    addIfAny(provisionRow, row(health, a.basicHealthDeductible, Operation::addition));
    addIfAny(provisionRow, row(otherInsurance, a.otherInsuranceDeductible, Operation::addition));
    section.items.push_back(std::move(provisionRow));

    TaxItem special = row(otherSpecial, a.otherSpecialExpenses, Operation::subtraction);
    if (a.otherSpecialExpenses > a.churchTaxPaid + a.donationsDeductible)
        describe(special, "Sonderausgaben-Pauschbetrag", "Special-expenses lump sum");
    addIfAny(special, row(churchTaxPaid, a.churchTaxPaid, Operation::addition));
    addIfAny(special, row(donations, a.donationsDeductible, Operation::addition));
    section.items.push_back(std::move(special));

    section.items.push_back(sumRow(taxableIncome, a.taxableIncome, true));
    return section;
}

TaxSection taxItems(const Assessment& a) {
    TaxSection section{taxesSection, {}};
    TaxItem tariff = row(tariffTax, a.tariffTax, Operation::addition);
    if (a.joint)
        describe(tariff, "Splittingtarif", "Splitting tariff");
    else
        describe(tariff, "Grundtarif", "Basic tariff");
    section.items.push_back(std::move(tariff));
    if (a.credits > 0) {
        TaxItem creditRow = row(credits, a.credits, Operation::subtraction);
        addIfAny(creditRow, row(minijob, a.minijobCredit, Operation::addition));
        addIfAny(creditRow, row(services, a.servicesCredit, Operation::addition));
        addIfAny(creditRow, row(craftsmen, a.craftsmenCredit, Operation::addition));
        section.items.push_back(std::move(creditRow));
        TaxItem tax = sumRow(incomeTax, a.incomeTax);
        tax.operation = Operation::addition;
        section.items.push_back(std::move(tax));
    }
    section.items.push_back(row(solidarity, a.solidarity, Operation::addition));
    if (a.churchMember) section.items.push_back(row(churchTax, a.churchTax, Operation::addition));
    section.items.push_back(sumRow(totalTaxes, a.assessed, true));
    return section;
}

TaxSection resultItems(const Assessment& a) {
    TaxSection section{resultSection, {}};
    TaxItem paid = row(alreadyPaid, a.withheld, Operation::addition);
    paid.items.push_back(row(wageTax, a.withheldWageTax, Operation::addition));
    addIfAny(paid, row(solidarity, a.withheldSolidarity, Operation::addition));
    addIfAny(paid, row(churchTax, a.withheldChurchTax, Operation::addition));
    section.items.push_back(std::move(paid));
    section.items.push_back(row(totalTaxes, a.assessed, Operation::subtraction));
    // The label tells the sign, so the amount is shown as it is paid: never negative.
    section.items.push_back(a.refund >= 0 ? sumRow(refund, a.refund, true)
                                          : sumRow(backPayment, -a.refund, true));
    return section;
}

}  // namespace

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
