/*
 * Drives check_answer through table-driven cases. Each test builds a question Node from a JSON
 * request and runs an answer against a fixed AnswerContext. It then checks either the German
 * refusal text or the AcceptedAnswer's stored value, display text, facts and content. The helpers
 * in the anonymous namespace hold the shared setup, so cases differ only in their request and
 * answer JSON. Refusals are matched by the start of the German message, so a changed sentence
 * ending does not break them. german_number is checked on its own at the end.
 */
#include "chat/answers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace qv::chat;
namespace json = boost::json;

namespace {

// Builds the question under test: id "q", the parsed request, its request_type copied from the
// request's "type" member, and the fact it stores into ("f" unless a test names one). A request
// that is not an object or has no "type" throws from as_object or at, so every request string here
// must carry a type.
Node question(const char* request_json, const char* fact = "f") {
    Node n;
    n.id = "q";
    n.kind = NodeKind::question;
    n.request = json::parse(request_json).as_object();
    n.request_type = std::string(n.request.at("type").as_string());
    n.fact = fact;
    return n;
}

// Pins the context so results do not depend on the clock: tax year 2024, and today fixed at 14
// December 2026. The relative date bound case below relies on that date.
AnswerContext context() {
    using namespace std::chrono;
    AnswerContext ctx;
    ctx.tax_year = 2024;
    ctx.today = sys_days(2026y / December / 14);
    return ctx;
}

// Returns the German text of a refusal, or nullopt when check_answer accepted the value; the
// default argument lets most cases share context().
std::optional<std::string> refusal(const Node& q, const char* value_json,
                                   const AnswerContext& ctx = context()) {
    auto verdict = check_answer(q, json::parse(value_json), ctx);
    if (auto* error = std::get_if<LocalText>(&verdict)) return error->de;
    return std::nullopt;
}

// Unwraps an accepted answer. On a refusal it records a failure naming the value and message, and
// the std::get that follows then throws std::bad_variant_access, which ends that test.
AcceptedAnswer accepted(const Node& q, const char* value_json) {
    auto verdict = check_answer(q, json::parse(value_json), context());
    if (auto* error = std::get_if<LocalText>(&verdict)) ADD_FAILURE() << value_json << ": " << error->de;
    return std::get<AcceptedAnswer>(std::move(verdict));
}

}  // namespace

// Each row: a request, an answer it must refuse, and the start of the German message.
TEST(Answers, RefusesValuesThatDoNotFitTheirRequest) {
    // Some rows pin edges. With minimum 1 and maximum 10, 0 and 11 are refused, and "5" as a JSON
    // string is a format error rather than a number. With today at 14.12.2026, a numeric maximum
    // of 0 gives a message naming 15.12.2026, one day after today. An emptyChoice option cannot be
    // combined with another option, a repeated option is a format error, and JSON null counts as
    // an empty answer.
    struct Case {
        const char* request;
        const char* value;
        const char* message;
    } cases[] = {
        {R"({"type":"text"})", "42", "Falsches Format"},
        {R"({"type":"text"})", R"("   ")", "Fülle bitte"},
        {R"({"type":"text","minLength":3})", R"("ab")", "Bitte mindestens 3"},
        {R"({"type":"text","format":"iban"})", R"("DE89 3704 0044 0532 0130 01")", "Keine valide IBAN"},
        {R"({"type":"text","format":"iban"})", R"("AT61 1904 3002 3457 3201")", "Leider unterstützen"},
        {R"({"type":"text","format":"bic"})", R"("DEUT1EFF")", "Keine valide BIC"},
        {R"({"type":"text","format":"phone"})", R"("+49")", "Keine valide Telefonnummer"},
        {R"({"type":"text","format":"socialNumber"})", R"("65170839J004")",
         "Ungültige Sozialversicherungsnummer"},
        {R"({"type":"text","format":"email"})", R"("anna@localhost")", "Keine valide E-Mail"},
        {R"({"type":"text","format":"zip"})", R"("1011")", "Keine valide Postleitzahl"},
        {R"({"type":"text","format":"taxIdentificationNumber"})", R"("86095742718")",
         "Keine gültige Steuer-Identifikationsnummer"},
        {R"({"type":"number","minimum":1,"maximum":10})", R"("5")", "Falsches Format"},
        {R"({"type":"number","minimum":1,"maximum":10})", "0", "Zahl zu klein"},
        {R"({"type":"number","minimum":1,"maximum":10})", "11", "Zahl zu groß"},
        {R"({"type":"number","minimum":1,"maximum":10})", "2.5", "Nur Ganzzahlen"},
        {R"({"type":"number","decimals":2,"minimum":0,"maximum":100})", "1.005", "Zu viele Nachkommastellen"},
        {R"({"type":"date","format":"DD.MM.YYYY"})", R"("31.02.2024")", "Ungültiges Datum"},
        {R"({"type":"date","format":"DD.MM.YYYY","minimum":"01.01.1900","maximum":"31.12.2010"})",
         R"("01.01.2011")", "Das Datum muss vor 01.01.2011"},
        {R"({"type":"date","format":"DD.MM.YYYY","minimum":"01.01.1900"})", R"("31.12.1899")",
         "Das Datum muss nach 31.12.1899"},
        {R"({"type":"date","format":"DD.MM.YYYY","maximum":0})", R"("15.12.2026")",
         "Das Datum muss vor 15.12.2026"},
        {R"({"type":"timespan","from":{"format":"DD.MM."},"to":{"format":"DD.MM."}})", R"("01.01.")",
         "Falsches Format"},
        {R"({"type":"timespan","from":{"format":"DD.MM."},"to":{"format":"DD.MM."}})",
         R"({"from":"01.07.","to":"30.06."})", "Der Beginn der Zeitspanne"},
        {R"({"type":"timespan","from":{"format":"DD.MM."},"to":{"format":"DD.MM."}})",
         R"({"from":"30.02.","to":"30.06."})", "Ungültiges Startdatum"},
        {R"({"type":"multipleChoice","options":[{"text":"A","value":"a"}]})", R"("b")",
         "Bitte wähle eine der"},
        {R"({"type":"multiSelect","options":[{"text":"A","value":"a"},{"text":"-","value":"none","emptyChoice":true}]})",
         "[]", "Bitte wähle mindestens"},
        {R"({"type":"multiSelect","options":[{"text":"A","value":"a"},{"text":"-","value":"none","emptyChoice":true}]})",
         R"(["a","none"])", "Bitte wähle eine der"},
        {R"({"type":"multiSelect","options":[{"text":"A","value":"a"}]})", R"(["a","a"])", "Falsches Format"},
        {R"({"type":"multiSelect","options":[{"text":"A","value":"a"}]})", R"("a")", "Falsches Format"},
        {R"({"type":"yesNo","yes":{"text":"Ja","value":true},"no":{"text":"Nein","value":false}})", R"("Ja")",
         "Bitte wähle eine der"},
        {R"({"type":"address"})", R"({"street":"Hauptstraße","zip":"10115","city":"Berlin"})",
         "Bitte gib deine Hausnummer"},
        {R"({"type":"address"})", R"({"street":"Hauptstraße","number":"5","zip":"1011","city":"Berlin"})",
         "Die eingegebene PLZ ist zu kurz"},
        {R"({"type":"address"})", R"({"street":"Hauptstraße","number":"5a","zip":"10115","city":"Berlin"})",
         "Keine valide Hausnummer"},
        {R"({"type":"address"})", R"("Hauptstraße 5, 10115 Berlin")", "Falsches Format"},
        {R"({"type":"form","formHeader":"H","formTitle":"T","lines":[{"id":"l1","title":"A"},{"id":"s","type":"static","title":"S","value":"x"}]})",
         "{}", "Fülle bitte"},
        {R"({"type":"form","formHeader":"H","formTitle":"T","lines":[{"id":"l1","title":"A"}]})",
         R"({"l2":5})", "Falsches Format"},
        {R"({"type":"form","formHeader":"H","formTitle":"T","lines":[{"id":"l1","title":"A"},{"id":"s","type":"static","title":"S","value":"x"}]})",
         R"({"s":5})", "Falsches Format"},
        {R"({"type":"form","formHeader":"H","formTitle":"T","lines":[{"id":"l1","title":"A"}]})",
         R"({"l1":-1})", "Zahl zu klein"},
        {R"({"type":"form","formHeader":"H","formTitle":"T","lines":[{"id":"l1","title":"A"}]})",
         R"({"l1":"12"})", "Falsches Format"},
        {R"({"type":"text"})", "null", "Fülle bitte"},
    };
    // ASSERT_TRUE ends the test on an accepted value, so the message check never reads an empty
    // optional. rfind from position 0 can only match at index 0, which makes it a starts-with
    // test.
    for (const auto& c : cases) {
        auto message = refusal(question(c.request), c.value);
        ASSERT_TRUE(message) << c.request << " accepted " << c.value;
        EXPECT_EQ(message->rfind(c.message, 0), 0u) << c.request << " / " << c.value << " → " << *message;
    }
}

// Plain text is capped at 500 characters: 501 x's are refused while exactly 500 pass, so the bound
// is inclusive.
TEST(Answers, RefusesOverlongText) {
    std::string value = "\"" + std::string(501, 'x') + "\"";
    EXPECT_TRUE(refusal(question(R"({"type":"text"})"), value.c_str()));
    value = "\"" + std::string(500, 'x') + "\"";
    EXPECT_FALSE(refusal(question(R"({"type":"text"})"), value.c_str()));
}

TEST(Answers, NormalisesWhatItStoresAndSetsTheFact) {
    auto iban = accepted(question(R"({"type":"text","format":"iban"})", "person.iban"),
                         R"("de89 3704 0044 0532 0130 00")");
    EXPECT_EQ(iban.value, "DE89370400440532013000");
    EXPECT_EQ(iban.facts.at("person.iban"), "DE89370400440532013000");

    auto tax_id =
        accepted(question(R"({"type":"text","format":"taxIdentificationNumber"})"), R"("86 095 742 719")");
    EXPECT_EQ(tax_id.value, "86095742719");

    auto amount = accepted(
        question(R"({"type":"number","decimals":2,"unit":{"de":"€","en":"€"},"minimum":0,"maximum":5000})"),
        "1234.5");
    EXPECT_EQ(amount.value.as_double(), 1234.5);
    EXPECT_EQ(amount.text, "1.234,50 €");

    // Without decimals in the request, 220.0 is stored as the integer 220 rather than as a double.
    auto days = accepted(question(R"({"type":"number","minimum":0,"maximum":366})"), "220.0");
    EXPECT_TRUE(days.value.is_int64());
    EXPECT_EQ(days.value.as_int64(), 220);

    // 29.02. is a real day only because the context's tax year 2024 is a leap year; the display
    // text quotes both ends as given.
    auto leap =
        accepted(question(R"({"type":"timespan","from":{"format":"DD.MM."},"to":{"format":"DD.MM."}})"),
                 R"({"from":"01.01.","to":"29.02."})");
    EXPECT_EQ(leap.text, "vom 01.01. bis 29.02.");

    // A multiSelect shows the German option texts as a dash list and stores the chosen values, in
    // answer order, as a JSON array under the fact.
    auto choices = accepted(
        question(
            R"({"type":"multiSelect","options":[{"text":{"de":"Eins","en":"One"},"value":"a"},{"text":{"de":"Zwei","en":"Two"},"value":"b"}]})"),
        R"(["a","b"])");
    EXPECT_EQ(choices.text, "- Eins\n- Zwei");
    EXPECT_EQ(json::serialize(choices.facts.at("f")), R"(["a","b"])");

    // A form writes one fact per filled line, keyed as the node's fact, a dot and the line id. The
    // null line4 writes nothing, so exactly one fact exists. The payslip subtype sets the display
    // text, and the content shows each amount in German money format.
    auto form = accepted(
        question(
            R"({"type":"form","subtype":"payslip","formHeader":"H","formTitle":"T","lines":[{"id":"line3","prefix":"3","title":"Brutto"},{"id":"line4","prefix":"4","title":"LSt"}]})",
            "work.payslip1"),
        R"({"line3":42000,"line4":null})");
    EXPECT_EQ(form.facts.size(), 1u);
    EXPECT_EQ(form.facts.at("work.payslip1.line3").to_number<double>(), 42000);
    EXPECT_EQ(form.text, "Lohnsteuerbescheinigung");
    EXPECT_EQ(form.content.at("form").at("values").at(0).at("value"), "42.000,00 €");

    // The tolerant address trims the street, joins street, number, zip and city into the display
    // line, and drops the unknown id key from the stored value.
    auto address = accepted(
        question(R"({"type":"address","addressValidation":"tolerant"})"),
        R"({"street":" Hauptstraße ","number":"5a","zip":"10115","city":"Berlin","country":"de","id":"x"})");
    EXPECT_EQ(address.text, "Hauptstraße 5a, 10115 Berlin");
    EXPECT_FALSE(address.value.as_object().contains("id"));
}

// An autocomplete answer must be a key in the context year's list for the request's
// autocompleteType: kiel is one, but atlantis and the empty string are not. ctx.year points at the
// local year, which outlives every call here.
TEST(Answers, AutocompleteValuesComeFromTheYearsList) {
    YearContent year;
    year.autocomplete["tax-office"] = {{"kiel", {"Finanzamt Kiel", "Tax office Kiel"}, {}}};
    auto ctx = context();
    ctx.year = &year;
    auto q = question(R"({"type":"autocomplete","autocompleteType":"tax-office"})");
    EXPECT_FALSE(refusal(q, R"("kiel")", ctx));
    EXPECT_TRUE(refusal(q, R"("atlantis")", ctx));
    EXPECT_TRUE(refusal(q, R"("")", ctx));
}

// A document answer is a list of positive, distinct ids that owns_documents accepts. The callback
// here owns only 7 and 8, so 9 is refused as missing. With single, two ids are refused; with
// optional, an empty list is accepted.
TEST(Answers, DocumentAnswersNameUploadedDocumentsOfTheUser) {
    auto ctx = context();
    ctx.owns_documents = [](const std::vector<std::int64_t>& ids) {
        return std::all_of(ids.begin(), ids.end(), [](std::int64_t id) { return id == 7 || id == 8; });
    };
    auto required = question(R"({"type":"document"})");
    auto single_optional = question(R"({"type":"document","single":true,"optional":true})");
    struct Case {
        const Node& q;
        const char* value;
        std::optional<std::string> refusal;  // start of the German message; none: accepted
    } cases[] = {
        {required, R"({"documentIds":[7,8]})", std::nullopt},
        {required, R"({"documentIds":[]})", "Fülle bitte"},
        {required, R"({})", "Fülle bitte"},
        {required, R"({"documentIds":"7"})", "Falsches Format"},
        {required, R"({"documentIds":[7,7]})", "Falsches Format"},
        {required, R"({"documentIds":[-7]})", "Falsches Format"},
        {required, R"({"documentIds":[9]})", "Dieses Dokument gibt es nicht"},
        {single_optional, R"({"documentIds":[]})", std::nullopt},
        {single_optional, R"({"documentIds":[7,8]})", "Bitte wähle nur ein"},
    };
    // A refusal case passes when the message starts with the expected text; an accepting case must
    // get no message at all.
    for (const auto& c : cases) {
        auto got = refusal(c.q, c.value, ctx);
        if (c.refusal) {
            EXPECT_TRUE(got && got->starts_with(*c.refusal)) << c.value << ": " << got.value_or("accepted");
        } else {
            EXPECT_EQ(got, std::nullopt) << c.value;
        }
    }
    // context() does not set owns_documents, and then even a single id is refused with the full
    // missing-document message.
    EXPECT_EQ(refusal(required, R"({"documentIds":[7]})"),
              "Dieses Dokument gibt es nicht (mehr). Bitte lade es erneut hoch.")
        << "without a way to check, no document counts as the user's";

    // The stored fact keeps the answer's order, 8 before 7. The reply is shown as a gallery whose
    // text counts the documents.
    auto answer =
        std::get<AcceptedAnswer>(check_answer(required, json::parse(R"({"documentIds":[8,7]})"), ctx));
    EXPECT_EQ(json::serialize(answer.facts.at("f")), "[8,7]");
    EXPECT_EQ(answer.content.at("type"), "gallery");
    EXPECT_EQ(answer.text, "2 Dokumente hochgeladen");
}

// German format: dots group thousands, a comma starts the decimals, and the sign leads. Two places
// turn 1234567.891 into ...,89, and zero places print no comma at all.
TEST(Answers, GermanNumbers) {
    EXPECT_EQ(german_number(1234567.891, 2), "1.234.567,89");
    EXPECT_EQ(german_number(0, 0), "0");
    EXPECT_EQ(german_number(-1500, 2), "-1.500,00");
    EXPECT_EQ(german_number(999, 3), "999,000");
}
