/*
 * Turns the interview's stored year into the snapshot a submission keeps. `current_snapshot` loads
 * the year and its tasks, refuses a year that is not ready when asked to, and returns the snapshot
 * already stored at the year's revision if there is one. Otherwise it merges the year's context
 * facts with every task's facts, computes the tax and links each calculation row to the answer it
 * came from. It then serialises the result and the German and English calculations. A new snapshot
 * is only built here, never stored; the caller inserts it when `kept` is false.
 */
#include "submission/snapshot_taking.hpp"

#include <algorithm>

#include "auth/crypto.hpp"
#include "chat/records.hpp"
#include "chat/tax_facts.hpp"
#include "tax/tax_engine.hpp"
#include "tax/tax_json.hpp"

namespace qv::submission {

namespace {

// The tasks that keep the year from being ready: required ones not done, any that must be answered
// again after a change elsewhere, and one the service cannot handle.
std::vector<std::string> open_tasks(const std::vector<chat::TaskRow>& tasks, const chat::YearRow& year,
                                    const chat::YearContent* content) {
    std::vector<std::string> out;
    for (const auto& t : tasks) {
        // Without year content no task counts as required, so only rows needing revalidation or
        // marked unsupported are reported.
        const chat::Task* task = content != nullptr ? content->task(t.task_id) : nullptr;
        const bool required = task != nullptr && task->priority == "required";
        if ((required && t.status != "done") || t.needs_revalidation || t.status == "unsupported")
            out.push_back(t.task_id);
    }
    // When no row is flagged but the year still names a next task, that task is reported, so the
    // caller gets a task to point at.
    if (out.empty() && !year.next_task_id.empty()) out.push_back(year.next_task_id);
    return out;
}

}  // namespace

std::optional<CurrentSnapshot> current_snapshot(store::Transaction& tx, const chat::Catalog& catalog,
                                                const std::string& user_id, const std::string& year_id,
                                                bool ready_only) {
    const auto year = chat::find_year(tx, user_id, year_id, false);
    if (!year) return std::nullopt;
    const auto tasks = chat::year_tasks(tx, year->id);
    // The readiness check runs before the lookup, so a stored snapshot is not returned for a year
    // that is not ready.
    if (ready_only && year->status != "ready")
        throw NotReady(year->year, open_tasks(tasks, *year, catalog.year(year->year)));
    // Reusing the stored snapshot means repeated calls at one revision share one submit id.
    if (auto kept = snapshot_at(tx, user_id, year_id, year->revision))
        return CurrentSnapshot{std::move(*kept), true};

    Snapshot s;
    s.id = auth::random_id();
    s.user_id = user_id;
    s.year_id = year_id;
    s.tax_year = year->year;
    s.year_revision = year->revision;
    s.facts = year->context_facts;
    // Task facts overwrite context facts of the same name, and for a name set by several tasks the
    // last task in `year_tasks` order wins.
    for (const auto& t : tasks)
        for (const auto& [name, value] : t.facts) s.facts[name] = value;
    tax::TaxResult result;
    std::vector<chat::FactUse> uses;
    try {
        // `uses` records which facts fed which engine inputs; the origins below are built from it.
        result = tax::compute(chat::tax_case_from_facts(year->year, s.facts, &uses));
    } catch (const tax::TaxInputError& e) {
        throw CannotCompute(e.field());
    }
    // The kept calculation links its rows to the answers as they were then.
    const chat::YearContent* content = catalog.year(year->year);
    // Legacy years and years without content get empty origins, so their calculation rows carry no
    // links to answers.
    const tax::InputOrigins origins = content != nullptr && !content->legacy
                                          ? chat::answer_origins(uses, chat::fact_answers(tx, year->id))
                                          : tax::InputOrigins{};
    s.result = tax::toJson(result);
    s.calculation_de = tax::taxCalculationResponse(result, tax::Language::de, &origins);
    s.calculation_en = tax::taxCalculationResponse(result, tax::Language::en, &origins);
    s.created_ms = auth::now_ms();
    return CurrentSnapshot{std::move(s), false};
}

}  // namespace qv::submission
