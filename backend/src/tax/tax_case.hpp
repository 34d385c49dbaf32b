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
};

// One way of getting to the first place of work; several entries when the job or the means changed.
struct Commute {
    int days = 0;         // working days travelled, at most the days of the year
    int distanceKm = 0;   // one-way distance in full kilometres
    bool ownCar = false;  // own or provided car: the yearly cap of the distance allowance does not apply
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
    Cents otherInsurance = 0;  // liability, accident, disability, term life, ... contributions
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
};

}  // namespace qv::tax
