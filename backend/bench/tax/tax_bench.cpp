// One full case computation (assessment and item tree) against the bare tariff as baseline.
#include <benchmark/benchmark.h>

#include "tax/tax_engine.hpp"

namespace {

using namespace qv::tax;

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
    c.persons.push_back(c.persons[0]);
    c.persons[1].wageStatements[0].grossWage = 3'000'000;
    c.persons[1].commutes.clear();
    c.householdServices = 120'000;
    c.donations = 20'000;
    return c;
}

void tariffOnly(benchmark::State& state) {
    std::int64_t income = 40'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tariffTax(2024, income, false));
        income = income == 40'000 ? 40'001 : 40'000;
    }
}
BENCHMARK(tariffOnly);

void fullCase(benchmark::State& state, TaxCase (*make)()) {
    const TaxCase taxCase = make();
    for (auto _ : state) benchmark::DoNotOptimize(compute(taxCase));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(fullCase, employee, employee);
BENCHMARK_CAPTURE(fullCase, couple, couple);

}  // namespace

BENCHMARK_MAIN();
