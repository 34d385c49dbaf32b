// One full case computation (assessment and item tree) against the bare tariff as baseline.
#include <benchmark/benchmark.h>

#include "tax/tax_engine.hpp"

namespace {

using namespace qv::tax;

// A single employee filing alone in 2024, with one wage statement, a 30 km car commute on 220
// days, 100 home-office days and work equipment. The couple and single-parent cases start from it,
// and the family case starts from the couple.
TaxCase employee() {
    Person p;
    p.churchMember = true;
    p.wageStatements = {{.grossWage = 5'000'000,
                         .wageTax = 700'000,
                         .solidaritySurcharge = 0,
                         .churchTax = 63'000,
                         .pensionEmployer = 465'000,
                         .pensionEmployee = 465'000,
                         .healthEmployee = 407'500,
                         .careEmployee = 85'000,
                         .unemploymentEmployee = 65'000}};
    p.commutes = {{.days = 220, .distanceKm = 30, .ownCar = true}};
    p.homeOfficeDays = 100;
    p.workEquipment = 50'000;
    TaxCase c;
    c.year = 2024;
    c.residence = State::NW;
    c.persons = {p};
    return c;
}

TaxCase couple() {
    TaxCase c = employee();
    c.filingStatus = FilingStatus::joint;
    // The second person begins as a copy of the first, with the same wage statement and commute,
    // and is then given a lower gross wage and no commute.
    c.persons.push_back(c.persons[0]);
    c.persons[1].wageStatements[0].grossWage = 3'000'000;
    c.persons[1].commutes.clear();
    c.householdServices = 120'000;
    c.donations = 20'000;
    return c;
}

// The full case: a couple with two children (childcare, a newborn), parental allowance under the
// progression clause, medical costs, a disability and a cared-for parent.
TaxCase family() {
    TaxCase c = couple();
    c.year = 2025;
    c.persons[1].parentalAllowance = 720'000;
    c.persons[1].disability.degree = 30;
    c.persons[0].caredPersons = {{.careGrade = 3, .otherCarers = 1}};
    Child older;
    older.birthYear = 2019;
    older.birthMonth = 8;
    older.birthDay = 12;
    older.childcareCosts = 360'000;
    Child newborn;
    newborn.birthYear = 2025;
    newborn.birthMonth = 2;
    newborn.birthDay = 10;
    newborn.fromMonth = 2;
    c.children = {older, newborn};
    c.medicalCosts = 240'000;
    return c;
}

TaxCase singleParent() {
    TaxCase c = employee();
    c.year = 2023;
    Child a;
    a.birthYear = 2012;
    a.birthMonth = 3;
    a.birthDay = 4;
    a.childAllowance = a.careAllowance = AllowanceShare::full;
    // b is copied from a, so it keeps a's birth month, day and both full allowance shares; only
    // the birth year and the childcare costs differ.
    Child b = a;
    b.birthYear = 2016;
    b.childcareCosts = 200'000;
    c.children = {a, b};
    c.singleParent = true;
    c.persons[0].sicknessBenefit = 300'000;
    return c;
}

void tariffOnly(benchmark::State& state) {
    std::int64_t income = 40'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tariffTax(2024, income, false));
        // The income switches between two neighbouring values each round, so the call's input is
        // never the same twice in a row and the compiler cannot compute it once for the whole
        // loop.
        income = income == 40'000 ? 40'001 : 40'000;
    }
}
BENCHMARK(tariffOnly);

void fullCase(benchmark::State& state, TaxCase (*make)()) {
    // The case is built once, outside the timed loop, so only compute is measured;
    // SetItemsProcessed then counts one processed case per iteration.
    const TaxCase taxCase = make();
    for (auto _ : state) benchmark::DoNotOptimize(compute(taxCase));
    state.SetItemsProcessed(state.iterations());
}
// Each capture registers fullCase under the case's name, with that builder as its second argument.
BENCHMARK_CAPTURE(fullCase, employee, employee);
BENCHMARK_CAPTURE(fullCase, couple, couple);
BENCHMARK_CAPTURE(fullCase, family, family);
BENCHMARK_CAPTURE(fullCase, singleParent, singleParent);

}  // namespace

BENCHMARK_MAIN();
