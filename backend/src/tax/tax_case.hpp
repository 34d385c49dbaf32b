// The input of one income-tax computation: everything the interview knows about one tax year.
//
// All amounts are euro cents (`Cents`) and must not be negative; the engine rejects bad input with a
// `TaxInputError` naming the field (see tax_engine.hpp). Fields that were not asked yet stay at their
// defaults (zero, empty, false), which is always a valid answer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qv::tax {

// Euro cents. 1234.56 € is 123456.
using Cents = std::int64_t;

enum class FilingStatus {
    single,  // individual assessment, basic table; exactly one person
    joint,   // joint assessment of spouses or civil partners, splitting; exactly two persons
};

// The 16 federal states; the church-tax rate depends on the state of residence.
enum class State { BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH };

// One annual wage statement from one employer, with the line amounts the statement gives.
struct WageStatement {
    Cents grossWage = 0;              // gross wage
    Cents wageTax = 0;                // withheld wage tax
    Cents solidaritySurcharge = 0;    // withheld solidarity surcharge
    Cents churchTax = 0;              // withheld church tax (employee's and spouse's lines together)
    Cents pensionEmployer = 0;        // employer's share of statutory pension insurance
    Cents pensionEmployee = 0;        // employee's share of statutory pension insurance
    Cents healthEmployee = 0;         // employee's statutory health insurance (with sick-pay entitlement)
    Cents careEmployee = 0;           // employee's statutory long-term care insurance
    Cents unemploymentEmployee = 0;   // employee's unemployment insurance
    Cents healthSubsidyEmployer = 0;  // tax-free employer subsidy to private health and care insurance
    Cents wageReplacement = 0;        // line 15: short-time work allowance, employer's top-up to maternity
                                      // benefit and the like, tax-free under the progression clause (§ 32b)
};

// One way of getting to the first place of work; several entries when the job or the means changed.
struct Commute {
    int days = 0;         // working days travelled, at most the days of the year
    int distanceKm = 0;   // one-way distance in full kilometres
    bool ownCar = false;  // own or provided car: the yearly cap of the distance allowance does not apply
};

// A disability as the certificate (Schwerbehindertenausweis or notice of the pension office) states it.
struct Disability {
    int degree = 0;                        // degree of disability: 0 (none) or 20 to 100 in steps of 10
    bool walkingImpaired = false;          // mark G
    bool severelyWalkingImpaired = false;  // mark aG
    bool blind = false;                    // mark Bl or TBl
    bool helpless = false;                 // mark H
};

// A person cared for at home without pay (care lump sum, § 33b (6) EStG).
struct CaredPerson {
    int careGrade = 0;      // care grade 1 to 5; 0 only together with `helpless`
    bool helpless = false;  // mark H of the cared-for person
    int otherCarers = 0;    // further people who share the care and so the lump sum
};

// One taxpayer (the only one, or one of the spouses).
struct Person {
    bool churchMember = false;  // member of a church that levies church tax
    std::vector<WageStatement> wageStatements;
    std::vector<Commute> commutes;
    int homeOfficeDays = 0;                    // days worked mainly at home, at most the days of the year
    Cents workEquipment = 0;                   // work equipment deductible in this year
    Cents otherWorkExpenses = 0;               // further income-related expenses (training, union fees, ...)
    Cents additionalPensionContributions = 0;  // own basic pension contributions beyond the statements
    Cents privateHealthAndCare = 0;            // basic health and care insurance paid besides the statements
                                               // (before the employer's subsidy, which the engine subtracts)
    Cents otherInsurance = 0;       // liability, accident, disability, term life, ... contributions
    bool noOtherWorkplace = false;  // from 2023: no other workplace for the work done at home, so a
                                    // home-office day may also be a commuting day (§ 4 (5) no. 6c)

    // Wage-replacement benefits from the agencies' statements, tax-free under the progression clause.
    Cents parentalAllowance = 0;    // Elterngeld
    Cents unemploymentBenefit = 0;  // Arbeitslosengeld (I), also insolvency benefit
    Cents sicknessBenefit = 0;      // Krankengeld, also injury benefit
    Cents maternityBenefit = 0;     // Mutterschaftsgeld of the health insurance or the federal office

    Disability disability{};
    std::vector<CaredPerson> caredPersons{};
};

// How one parent's return takes the allowances of § 32 (6) EStG for a child.
enum class AllowanceShare {
    standard,  // full for joint assessment (a child of both spouses), half for a single parent
    half,      // the other parent (or the other, non-spouse parent) takes the other half
    full,      // both halves: joint assessment of the parents, the other parent died or is not taxable
               // in Germany, or the other half was transferred (§ 32 (6) sentences 3, 6 and 8)
};

// Why a child of 18 or older still counts (§ 32 (4) EStG).
enum class AdultReason {
    none,
    training,    // school, studies, vocational training, a gap of up to four months or a voluntary
                 // service: counts until 25
    jobSeeking,  // registered as seeking work and not employed: counts until 21
    disability,  // unable to support itself because of a disability that arose before 25: no limit
};

struct Child {
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    int fromMonth = 1;  // months of entitlement in the year (child benefit or allowances), 1 to 12
    int toMonth = 12;
    AdultReason reason = AdultReason::none;
    AllowanceShare childAllowance = AllowanceShare::standard;  // Kinderfreibetrag
    AllowanceShare careAllowance = AllowanceShare::standard;   // allowance for care, education, training
    bool livesElsewhere = false;  // not in the taxpayer's household (no childcare costs, no § 24b)
    Cents childcareCosts = 0;     // paid for care of the child (nursery, childminder, after-school care)
    Disability disability{};      // the child's disability lump sum passes to the parents (§ 33b (5))
    int benefitOrdinal = 0;       // the child's place for child benefit (1 = first); 0: its place in the list
};

struct TaxCase {
    int year = 0;  // tax year, 2021 to 2025
    FilingStatus filingStatus = FilingStatus::single;
    std::optional<State> residence;  // needed when anyone is a church member
    std::vector<Person> persons;     // one for single, two for joint assessment
    Cents donations = 0;             // donations to tax-privileged bodies
    Cents churchTaxPaid = 0;         // church tax paid in the year besides the wage statements
    Cents householdMinijob = 0;      // costs of a mini-job in the household
    Cents householdServices = 0;     // labour costs of household-related services and care
    Cents craftsmenLabour = 0;       // labour costs of craftsmen's work in the home
    std::vector<Child> children{};   // children with allowances or child benefit in the year
    bool singleParent = false;       // single filer living without another adult, child in the home
    Cents medicalCosts = 0;  // costs of illness and care not reimbursed (extraordinary burdens, § 33)
};

}  // namespace qv::tax
