// The real interview content, and the lint that guards it.
#include "chat/content.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <map>
#include <set>

#include "chat/condition.hpp"
#include "chat/tax_facts.hpp"

using namespace qv::chat;
namespace json = boost::json;

namespace {

// Loads the real content once per test binary from the directory named by QV_CONTENT_DIR. The
// function-local static is built on first use and shared by every RealContent test.
const Catalog& real_content() {
    static const Catalog catalog = Catalog::load(QV_CONTENT_DIR);
    return catalog;
}

// Ends every problem with a newline, so an empty list joins to an empty string. A failing
// EXPECT_EQ then prints all problems one per line.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A small year with exactly one fault put in by the caller.
constexpr const char* lint_fixture = R"({
  "year": 2024, "version": "t1", "title": {"de": "J", "en": "Y"},
  "help": {"h": {"text": {"de": "Hilfe", "en": "Help"}}},
  "tasks": [{
    "id": "t", "title": {"de": "T", "en": "T"}, "description": {"de": "D", "en": "D"}, "priority": "optional",
    "intro": true, "start": "q",
    "nodes": [
      {"id": "q", "say": [{"text": {"de": "Frage", "en": "Question"}, "helpId": "h"}],
       "ask": {"type": "multipleChoice", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}]},
       "fact": "f", "next": "done"},
      {"id": "done", "say": [{"text": {"de": "Fertig", "en": "Done"}}], "end": "final"}
    ]
  }]
})";

// Puts one fault into the fixture by replacing the first occurrence of from with to, then parses
// the year and returns what content_problems reports. If from is absent, find yields npos,
// EXPECT_NE names the missing text, and replace then throws std::out_of_range.
std::vector<std::string> lint_with(std::string_view from, std::string_view to) {
    std::string text = lint_fixture;
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return content_problems(parse_year(json::parse(text)));
}

}  // namespace

// An empty from matches at position 0, and replacing nothing leaves the fixture unchanged. So this
// checks that the untouched fixture reports no problems, which every fault case below depends on.
TEST(ContentLint, TheFixtureItselfIsClean) {
    EXPECT_EQ(joined(lint_with("", "")), "");
}

// Each case needs only the expected phrase somewhere in the joined problems, so one fault may
// cause further reports as well. Dropping the fact key with its comma leaves valid JSON whose
// question stores nothing. An edge list holding only a conditional edge has no way on when the
// condition fails.
TEST(ContentLint, FindsEachKindOfFault) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"unreachable node", R"("id": "done")",
         R"("id": "lost", "say": [{"text": {"de": "x", "en": "x"}}], "end": "final"},
      {"id": "done")",
         "unreachable"},
        {"conditional last edge", R"("next": "done"})",
         R"("next": [{"if": {"fact": "f", "eq": "a"}, "to": "done"}]})", "dead end"},
        {"missing English", R"({"de": "Frage", "en": "Question"})", R"({"de": "Frage", "en": ""})",
         "untranslated"},
        {"plain text option", R"("text": {"de": "A", "en": "A"})", R"("text": "A")",
         "without German and English"},
        {"unknown help", R"("helpId": "h")", R"("helpId": "nope")", "unknown help id"},
        {"no fact", R"("fact": "f",)", "", "sets no fact"},
        {"batch request", R"("type": "multipleChoice")", R"("type": "batch")", "no answer widget"},
        {"duplicate option", R"({"text": {"de": "A", "en": "A"}, "value": "a"})",
         R"({"text": {"de": "A", "en": "A"}, "value": "a"}, {"text": {"de": "B", "en": "B"}, "value": "a"})",
         "duplicate option"},
        {"number without bounds",
         R"("type": "multipleChoice", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}])",
         R"("type": "number")", "both bounds"},
        {"bad date bound",
         R"("type": "multipleChoice", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}])",
         R"("type": "date", "format": "DD.MM.YYYY", "maximum": "2024-12-31")", "maximum"},
        {"unknown text format",
         R"("type": "multipleChoice", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}])",
         R"("type": "text", "format": "shoeSize")", "unknown text format"},
        {"autocomplete without items",
         R"("type": "multipleChoice", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}])",
         R"("type": "autocomplete", "autocompleteType": "tax-office")", "no items"},
        {"required without reason", R"("priority": "optional")", R"("priority": "required")", "explains why"},
        {"unknown action", R"("next": "done"})",
         R"("next": "act"}, {"id": "act", "actions": [{"type": "client-dance"}], "next": "done"})",
         "unknown client action"},
        {"end without final", R"("end": "final")", R"("end": "unsupported")", "no final message"},
    };
    for (const auto& c : cases) {
        auto problems = joined(lint_with(c.from, c.to));
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << ":\n" << problems;
    }
}

// Legacy years are bot chats: exactly one task whose sections each have a positive estimated
// length and cover every node, with a homeoffice section only from 2020 on. The final map
// comparison fixes both which years exist and which are legacy.
TEST(RealContent, HasEveryYearFrom2019To2025AndTheFirstTwoAreBotChats) {
    std::map<int, bool> years;
    for (const auto& [year, content] : real_content().years()) {
        years[year] = content->legacy;
        EXPECT_FALSE(content->version.empty());
        if (!content->legacy) continue;
        // One bot, whose nodes all lie in its sections.
        ASSERT_EQ(content->tasks.size(), 1u) << year;
        const auto& bot = content->tasks.front();
        std::set<std::string> sections;
        for (const auto& s : bot.sections) {
            sections.insert(s.id);
            EXPECT_GT(s.estimated_length, 0) << year << "/" << s.id;
        }
        for (const auto& node : bot.nodes)
            EXPECT_TRUE(sections.count(node.section)) << year << "/" << node.id;
        EXPECT_EQ(sections.count("homeoffice"), year >= 2020 ? 1u : 0u) << year;
    }
    EXPECT_EQ(years, (std::map<int, bool>{{2019, true},
                                          {2020, true},
                                          {2021, false},
                                          {2022, false},
                                          {2023, false},
                                          {2024, false},
                                          {2025, false}}));
}

// Every loaded year must be free of lint problems; on failure the year is printed beside the
// joined list.
TEST(RealContent, PassesTheLint) {
    for (const auto& [year, content] : real_content().years())
        EXPECT_EQ(joined(content_problems(*content)), "") << year;
}

// For each fact the tax case reads, the year's tasks must write it exactly when tax_fact_asked_in
// says that year asks it. A fact written in a year that should not ask it fails as well.
TEST(RealContent, AsksEveryFactTheTaxCaseReads) {
    for (const auto& [year, content] : real_content().years()) {
        std::set<std::string> written;
        for (const auto& task : content->tasks) written.insert(task.writes.begin(), task.writes.end());
        for (const auto& fact : facts_read_by_tax_case())
            EXPECT_EQ(written.count(fact), tax_fact_asked_in(year, fact) ? 1u : 0u) << year << ": " << fact;
    }
}

// Every fact a task's conditions read must be written by some task of the same year, or be
// account.anonymous, which the seed set supplies.
TEST(RealContent, ConditionsOnlyReadFactsSomeQuestionSets) {
    for (const auto& [year, content] : real_content().years()) {
        std::set<std::string> written{"account.anonymous"};  // set when an anonymous account's year is made
        for (const auto& task : content->tasks) written.insert(task.writes.begin(), task.writes.end());
        for (const auto& task : content->tasks)
            for (const auto& fact : task.reads)
                EXPECT_TRUE(written.count(fact)) << year << "/" << task.id << ": " << fact;
    }
}

// The sets are gathered over all years and compared exactly. A kind, text format or client action
// used in content but missing from these lists fails, and so does one listed but no longer used.
// The payslip subtype and an emptyChoice option must each appear at least once.
TEST(RealContent, UsesEveryRequestKindAndTextFormat) {
    std::set<std::string> kinds, formats, actions;
    bool payslip = false, empty_choice = false;
    for (const auto& [year, content] : real_content().years())
        for (const auto& task : content->tasks)
            for (const auto& node : task.nodes) {
                if (node.kind == NodeKind::action)
                    for (const auto& a : node.actions) actions.insert(std::string(a.at("type").as_string()));
                if (node.kind != NodeKind::question) continue;
                kinds.insert(node.request_type);
                // Only text requests add their format here; date requests also carry a format,
                // which is a date pattern rather than a text format.
                if (auto* f = node.request.if_contains("format"); f && node.request_type == "text")
                    formats.insert(std::string(f->as_string()));
                if (auto* s = node.request.if_contains("subtype"); s && *s == "payslip") payslip = true;
                if (node.request_type == "multiSelect")
                    for (const auto& o : node.request.at("options").as_array())
                        if (o.as_object().contains("emptyChoice")) empty_choice = true;
            }
    EXPECT_EQ(kinds, (std::set<std::string>{"text", "number", "date", "timespan", "address", "autocomplete",
                                            "multipleChoice", "multiSelect", "yesNo", "form"}));
    EXPECT_EQ(formats, (std::set<std::string>{"iban", "bic", "phone", "socialNumber", "email", "zip",
                                              "taxIdentificationNumber"}));
    EXPECT_EQ(actions, (std::set<std::string>{"client-register", "client-end"}));
    EXPECT_TRUE(payslip);
    EXPECT_TRUE(empty_choice);
}

// Legacy years keep the question as homeoffice.days inside the single bot, task years as days in
// the homeoffice task. Its maximum must be 120 up to 2022 and 210 from 2023.
TEST(RealContent, FollowsEachYearsHomeOfficeRule) {
    for (const auto& [year, content] : real_content().years()) {
        if (year < 2020) continue;  // no flat rate yet
        const auto* days = content->legacy ? content->tasks.front().node("homeoffice.days")
                                           : content->task("homeoffice")->node("days");
        ASSERT_NE(days, nullptr) << year;
        EXPECT_EQ(days->request.at("maximum").as_int64(), year <= 2022 ? 120 : 210) << year;
    }
}
