#include "submission/plausibility.hpp"

#include <chrono>
#include <cmath>
#include <vector>

#include "submission/return_form.hpp"

namespace qv::submission {

namespace json = boost::json;

namespace {

using chat::Facts;
using chat::Lang;

const json::value* fact(const Facts& facts, std::string_view name) {
    auto* v = facts.if_contains(name);
    return v == nullptr || v->is_null() ? nullptr : v;
}

// An amount in cents (0 when not answered).
std::int64_t cents(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_number() ? std::llround(v->to_number<double>() * 100.0) : 0;
}

bool flag(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_bool() && v->as_bool();
}

bool blank(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    if (v == nullptr || !v->is_string()) return true;
    for (char c : v->as_string())
        if (c != ' ') return false;
    return true;
}

std::string pick(Lang lang, std::string de, std::string en) {
    return lang == Lang::en ? std::move(en) : std::move(de);
}

// "DD.MM." of the employment period as a day of `year`.
std::optional<std::chrono::sys_days> day_of(int year, const json::value* v) {
    if (v == nullptr || !v->is_string()) return std::nullopt;
    const std::string_view s = v->as_string();
    if (s.size() < 5 || s[2] != '.') return std::nullopt;
    auto digits = [&](std::size_t at) {
        const char a = s[at], b = s[at + 1];
        return (a < '0' || a > '9' || b < '0' || b > '9') ? -1 : (a - '0') * 10 + (b - '0');
    };
    const int d = digits(0), m = digits(3);
    if (d < 1 || m < 1) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days(ymd);
}

bool is_weekday(std::chrono::sys_days day) {
    const std::chrono::weekday w{day};
    return w != std::chrono::Saturday && w != std::chrono::Sunday;
}

int weekdays_between(std::chrono::sys_days from, std::chrono::sys_days to, std::vector<bool>& counted,
                     std::chrono::sys_days first) {
    int n = 0;
    for (auto day = from; day <= to; day += std::chrono::days(1)) {
        const auto index = static_cast<std::size_t>((day - first).count());
        if (index >= counted.size() || counted[index] || !is_weekday(day)) continue;
        counted[index] = true;
        ++n;
    }
    return n;
}

// Commuting days and home-office days together above the days the person can have worked.
//
// The distance allowance is granted per working day on which the first workplace was visited
// (§ 9 (1) sentence 3 no. 4 EStG), the home-office lump sum per day of work mainly at home, and not on
// a day at the workplace (§ 4 (5) sentence 1 no. 6c EStG, applied to employees by § 9 (5) EStG); from
// 2023 a day may count for both when no other workplace was available (no. 6c sentence 2). The days
// available are the weekdays of the employment periods less the statutory minimum leave of 20 working
// days in a five-day week (§ 3 (1) BUrlG: 24 working days in a six-day week), pro rata.
std::optional<Finding> too_many_days(const Snapshot& s, Lang lang) {
    const Facts& f = s.facts;
    const std::int64_t commute = flag(f, "commute.travelled") ? cents(f, "commute.days") / 100 : 0;
    const std::int64_t home = cents(f, "homeoffice.days") / 100;
    const bool overlap_allowed = s.tax_year >= 2023 && flag(f, "homeoffice.noOtherWorkplace");
    const std::int64_t claimed = overlap_allowed ? std::max(commute, home) : commute + home;
    const int employed = weekdays_employed(s.tax_year, f);
    const int whole_year = weekdays_employed(s.tax_year, Facts{});
    const std::int64_t available = employed - (20 * employed) / whole_year;
    if (claimed <= available) return std::nullopt;
    const std::string days = std::to_string(claimed), limit = std::to_string(available);
    return Finding{
        pick(lang, "Mehr Arbeitstage als möglich", "More working days than possible"),
        pick(lang,
             "Du hast " + days +
                 " Tage für Arbeitsweg und Homeoffice angegeben. In deinem Beschäftigungszeitraum "
                 "sind nach Abzug des Mindesturlaubs höchstens " +
                 limit + " Arbeitstage möglich. Prüfe die Tage, sonst kürzt das Finanzamt sie.",
             "You stated " + days +
                 " days for commuting and working from home. After the minimum leave, your "
                 "employment period allows at most " +
                 limit + " working days. Please check the days, otherwise the tax office will cut them."),
        {"commute", "homeoffice"}};
}

// Withheld wage tax above 45 % of the gross wage on a wage statement.
//
// Wage tax is withheld by the income-tax tariff (§§ 38a (2), 39b EStG), whose top rate is 45 %
// (§ 32a (1) sentence 2 no. 5 EStG), so it cannot exceed 45 % of the wage it is withheld on; more
// points to a mistyped line 3 or 4 of the statement.
constexpr std::int64_t highest_rate_percent = 45;

std::optional<Finding> wage_tax_too_high(const Snapshot& s, Lang lang) {
    for (std::string_view prefix : {"work.payslip1", "work.payslip2", "partner.payslip"}) {
        const std::int64_t gross = cents(s.facts, std::string(prefix) + ".line3");
        const std::int64_t tax = cents(s.facts, std::string(prefix) + ".line4");
        if (gross <= 0 || tax * 100 <= gross * highest_rate_percent) continue;
        return Finding{pick(lang, "Lohnsteuer ungewöhnlich hoch", "Wage tax unusually high"),
                       pick(lang,
                            "Auf einer Lohnsteuerbescheinigung ist die einbehaltene Lohnsteuer (" +
                                euro_text(tax / 100.0) + ") höher als 45 % des Bruttoarbeitslohns (" +
                                euro_text(gross / 100.0) + "). Prüfe die Zeilen 3 und 4.",
                            "On a wage tax statement the wage tax withheld (" + euro_text(tax / 100.0) +
                                ") is above 45 % of the gross wage (" + euro_text(gross / 100.0) +
                                "). Please check lines 3 and 4."),
                       {"work"}};
    }
    return std::nullopt;
}

// A refund without an account to pay it to: the tax office pays by transfer (§ 224 (3) sentence 1 AO).
std::optional<Finding> refund_without_iban(const Snapshot& s, Lang lang) {
    const auto* refund = s.result.as_object().if_contains("refund");
    if (refund == nullptr || std::llround(refund->to_number<double>() * 100.0) <= 0 ||
        !blank(s.facts, "person.iban"))
        return std::nullopt;
    return Finding{
        pick(lang, "Bankverbindung fehlt", "Bank account missing"),
        pick(lang,
             "Du bekommst voraussichtlich Geld zurück, hast aber keine IBAN angegeben. Das Finanzamt "
             "überweist Erstattungen nur auf ein Konto.",
             "You are likely to get a refund but gave no IBAN. The tax office pays refunds only by "
             "transfer to an account."),
        {"personal"}};
}

// Donations above the limit of the simplified proof.
//
// Up to 300 € per donation a bank statement is proof enough (§ 50 (4) sentence 1 no. 2 EStDV, 200 €
// before 2020); above it the recipient's official confirmation is needed (§ 50 (1) EStDV). The
// interview asks for the total only, so a total above the limit is a reminder, not an error.
constexpr std::int64_t simplified_proof_limit_cents = 30'000;

std::optional<Finding> donations_need_receipts(const Snapshot& s, Lang lang) {
    const std::int64_t total = cents(s.facts, "donations.amount");
    if (total <= simplified_proof_limit_cents) return std::nullopt;
    return Finding{
        pick(lang, "Zuwendungsbestätigungen bereithalten", "Keep your donation receipts"),
        pick(lang,
             "Für jede Spende über 300 € brauchst du eine Zuwendungsbestätigung des Empfängers; ein "
             "Kontoauszug genügt nur bis 300 €. Halte sie bereit, falls das Finanzamt danach fragt.",
             "Each donation above 300 € needs the recipient's official receipt; a bank statement is "
             "enough only up to 300 €. Keep them ready in case the tax office asks."),
        {"donations"}};
}

// A joint assessment needs both spouses' identification numbers (§ 139b AO; one joint return of both,
// § 26b EStG).
std::optional<Finding> joint_without_partner_id(const Snapshot& s, Lang lang) {
    if (!flag(s.facts, "filing.joint") || !blank(s.facts, "partner.taxId")) return std::nullopt;
    return Finding{
        pick(lang, "Steuer-ID des Ehegatten fehlt", "Spouse's tax ID missing"),
        pick(lang,
             "Für die Zusammenveranlagung braucht das Finanzamt die Steuer-Identifikationsnummer "
             "deines Ehegatten.",
             "For a joint assessment the tax office needs your spouse's tax identification number."),
        {"personal"}};
}

// Work equipment above the limit for low-value assets.
//
// An item costing up to 800 € before VAT (952 € with 19 % VAT) is deducted in the year of purchase
// (§ 6 (2) EStG with § 9 (1) sentence 3 no. 7 sentence 2 EStG); a dearer one is spread over its useful
// life (§ 7 (1) EStG), a desk over 13 years by the official depreciation table. Computers and software
// are exempt: their useful life is one year since 2021 (BMF letter of 22 February 2022), and every year
// of the interview is 2021 or later. So only the furniture a single purchase can exceed is looked at.
constexpr std::int64_t low_value_limit_cents = 95'200;

std::optional<Finding> equipment_above_write_off(const Snapshot& s, Lang lang) {
    const std::int64_t furniture = cents(s.facts, "expenses.furniture");
    if (furniture <= low_value_limit_cents) return std::nullopt;
    return Finding{
        pick(lang, "Arbeitsmittel über 952 €", "Work equipment above 952 €"),
        pick(lang,
             "Ein einzelner Schreibtisch oder Bürostuhl über 952 € (800 € ohne Umsatzsteuer) wird über "
             "die Nutzungsdauer abgeschrieben, nicht auf einmal. Gib dann nur den Anteil dieses Jahres an.",
             "A single desk or office chair above 952 € (800 € before VAT) is depreciated over its "
             "useful life, not deducted at once. Then state only this year's share."),
        {"expenses"}};
}

}  // namespace

int weekdays_employed(int year, const Facts& facts) {
    using namespace std::chrono;
    const sys_days first{std::chrono::year(year) / January / 1};
    const sys_days last{std::chrono::year(year) / December / 31};
    std::vector<bool> counted(static_cast<std::size_t>((last - first).count()) + 1, false);
    int total = 0;
    bool any = false;
    for (std::string_view name : {"work.period1", "work.period2"}) {
        auto* period = fact(facts, name);
        if (period == nullptr || !period->is_object()) continue;
        const auto from = day_of(year, period->as_object().if_contains("from"));
        const auto to = day_of(year, period->as_object().if_contains("to"));
        if (!from || !to || *to < *from) continue;
        any = true;
        total += weekdays_between(*from, *to, counted, first);
    }
    return any ? total : weekdays_between(first, last, counted, first);
}

Findings check_plausibility(const Snapshot& snapshot, Lang lang) {
    Findings out;
    for (auto rule : {too_many_days, wage_tax_too_high, refund_without_iban, joint_without_partner_id,
                      equipment_above_write_off})
        if (auto finding = rule(snapshot, lang)) out.hints.push_back(std::move(*finding));
    if (auto finding = donations_need_receipts(snapshot, lang)) out.tips.push_back(std::move(*finding));
    return out;
}

}  // namespace qv::submission
