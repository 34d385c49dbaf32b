// Wage tax statement recognition: the reading of amounts and lines from text, and POST
// documents/ocr/lstb over real HTTP with statements drawn by the test (text PDF, photo, scan).
#include <gtest/gtest.h>

#include <chrono>

#include "auth/users.hpp"
#include "documents/statement_reader.hpp"
#include "statement_fixtures.hpp"
#include "test_support.hpp"

namespace qv::test {
namespace {

using documents::german_amount;
using documents::read_statement;

// Each token must be one amount in German format: dots group the integer part in threes, a comma
// is followed by exactly two decimals, and a trailing € or EUR is allowed. For example,
// "1.234.567,00EUR" gives 1234567 * 100 + 0 = 123456700 cents. Bad grouping, a dot as the decimal
// mark, dates, a leading comma, a sign, a single decimal, trailing letters and the fifteen-digit
// figure at the end all yield no value.
TEST(GermanAmount, ReadsOnlyWellFormedAmounts) {
    struct Case {
        const char* token;
        std::optional<std::int64_t> cents;
    };
    for (const auto& c :
         {Case{"1.234,56", 123456}, Case{"1234,56", 123456}, Case{"0,00", 0}, Case{"45.678,90€", 4567890},
          Case{"1.234.567,00EUR", 123456700}, Case{"7,05", 705}, Case{"1.23,45", std::nullopt},
          Case{"12.3456,00", std::nullopt}, Case{"1234.56", std::nullopt}, Case{"31.12.", std::nullopt},
          Case{"01.01.2024", std::nullopt}, Case{",50", std::nullopt}, Case{"-5,00", std::nullopt},
          Case{"12,5", std::nullopt}, Case{"1.234,5x", std::nullopt},
          Case{"999999999999999,99", std::nullopt}})
        EXPECT_EQ(german_amount(c.token), c.cents) << c.token;
}

TEST(StatementReader, TakesLinesByNumberSubLineOrWordingAndIgnoresOtherFigures) {
    // As recognition returns it: a lost gap, a comma for the dot, a garbled number, sub-lines on
    // their own rows, figures that are no amounts.
    const auto values = read_statement(
        "Ausdruck der elektronischen Lohnsteuerbescheinigung fiir 2023\n"
        "Identifikationsnummer: 12 345 678 901\n"
        "1. Bescheinigungszeitraum vom 01.03. bis 30.11.\n"
        "3.Bruttoarbeitslohn einschl. Sachbezüge ohne 9. und 10. 38.500,00\n"
        "4, Einbehaltene Lohnsteuer von 3. 5.021,17\n"
        "S. Einbehaltener Solidaritätszuschlag von 3. 0,00\n"
        "5 Einbehaltene Kirchensteuer des Arbeitnehmers von 3. 402,40\n"
        "22. Arbeitgeber- a) zur gesetzlichen Rentenversicherung 3.580,50\n"
        "anteil b) an berufsständische Versorgungseinrichtungen 120,00\n"
        "25. Arbeitnehmerbeiträge zur gesetzlichen Krankenversicherung 3.003,00\n"
        "40. Sonstiges 1,00\n");
    // The title row counts despite its garbled word, the tax year comes from the year at its end,
    // and the period keeps its "dd.mm." form.
    EXPECT_TRUE(values.titled);
    EXPECT_EQ(values.tax_year, 2023);
    EXPECT_EQ(values.period_from, "01.03.");
    EXPECT_EQ(values.period_to, "30.11.");
    const std::map<std::string, std::int64_t> expected{{"3", 3850000}, {"4", 502117},   {"5", 0},
                                                       {"6", 40240},   {"22a", 358050}, {"22b", 12000},
                                                       {"25", 300300}};
    EXPECT_EQ(values.amounts, expected);
}

TEST(StatementReader, TextWithoutTheTitleOrAmountsIsNoStatement) {
    const auto values = read_statement("Einkaufsliste\nBrot 2,49\nMilch 1,19\n");
    EXPECT_FALSE(values.titled);
    EXPECT_FALSE(values.amounts.contains("3"));
    EXPECT_FALSE(values.tax_year);
}

// One separator is shared by statement_form and the Content-Type header sent by post; it must not
// occur inside the file bytes.
const std::string boundary = "----qvStatementBoundary";

// Builds the multipart body the recognition route expects: the file part first, then one plain
// field per option, then the closing delimiter. The declared type goes both into the file part's
// header and into a "Content-Type" field. Its default, image/png, is also sent for PDFs and JPEGs,
// and the tests expect the outcome to follow the bytes rather than the declaration.
std::string statement_form(const std::string& file, const std::string& year = "2024",
                           const std::string& declared = "image/png") {
    std::string body = "--" + boundary +
                       "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"lstb\"\r\n" +
                       "Content-Type: " + declared + "\r\n\r\n" + file + "\r\n";
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"Content-Type", declared},
                                                          {"taxYear", year},
                                                          {"skipBlurryCheck", "false"},
                                                          {"skipDocumentCheck", "false"},
                                                          {"skipImagePreprocessing", "false"},
                                                          {"skipPlausabilityCheck", "false"},
                                                          {"useMetadata", "false"}})
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    return body + "--" + boundary + "--\r\n";
}

class StatementHttp : public ::testing::Test {
protected:
    // One service on a fresh SQLite database and one active user serve every test in the suite.
    // The token is issued in the same write transaction that creates the user, and it must exist
    // before post is called.
    static void SetUpTestSuite() {
        running_ = new RunningService(test_config(fresh_database_url(store::Engine::sqlite)));
        token_ = new std::string(running_->service().db().write([](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = "statement@example.de";
            auto created = auth::create_user(tx, user);
            return running_->service().context().tokens.issue(tx, created.id, std::nullopt).access_token;
        }));
    }
    // Frees what SetUpTestSuite allocated, once after the suite's last test.
    static void TearDownTestSuite() {
        delete running_;
        delete token_;
    }

    // A default argument is evaluated at each call, so *token_ reads the suite's token at that
    // point; a caller passes another token to test refusals.
    static HttpReply post(const std::string& body, const std::string& language = "de",
                          const std::string& token = *token_) {
        return send(running_->port(),
                    HttpCall("POST", "/documents/ocr/lstb", body,
                             {{"Authorization", "Bearer " + token},
                              {"Accept-Language", language},
                              {"Content-Type", "multipart/form-data; boundary=" + boundary}}));
    }

    // The recognised amounts as cents by statement line ("line3" -> "3").
    static std::map<std::string, std::int64_t> amounts(const HttpReply& reply) {
        std::map<std::string, std::int64_t> out;
        const auto answer = reply.json();
        for (const auto& [id, value] : answer.at("result").as_object()) {
            const std::string text(value.as_string());
            const auto dot = text.find('.');
            // Each id drops its "line" prefix, and each value is split at the dot. For example,
            // "45678.90" gives 45678 * 100 + 90 = 4567890 cents, the unit used in Statement.
            out[std::string(id).substr(4)] =
                std::stoll(text.substr(0, dot)) * 100 + std::stoll(text.substr(dot + 1));
        }
        return out;
    }

    static RunningService* running_;
    static std::string* token_;
};
RunningService* StatementHttp::running_ = nullptr;
std::string* StatementHttp::token_ = nullptr;

TEST_F(StatementHttp, TextPdfYieldsEveryAmountExactlyAndThePeriod) {
    const auto statement = sample_statement();
    auto reply = post(statement_form(statement_pdf(statement), "2024", "application/pdf"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    ASSERT_TRUE(reply.json().as_object().contains("result")) << reply.body;
    // With a text layer, every line must come back exactly, not only the main ones.
    EXPECT_EQ(amounts(reply), statement.amounts);
    EXPECT_EQ(reply.json().at("result").at("line3"), "45678.90");
    EXPECT_EQ(reply.json().at("period").at("from"), "01.01.");
    EXPECT_EQ(reply.json().at("period").at("to"), "31.12.");
}

TEST_F(StatementHttp, PhotosAndScansYieldTheMainAmountsExactly) {
    const auto statement = sample_statement();
    struct Case {
        const char* kind;
        std::string bytes;
    };
    // Each case is sent with statement_form's defaults: tax year 2024 and declared type image/png.
    for (const auto& c : {Case{"PNG photo", statement_photo_png(statement)},
                          Case{"JPEG photo", statement_photo_jpeg(statement)},
                          Case{"scan without text layer", statement_scan_pdf(statement)}}) {
        auto reply = post(statement_form(c.bytes));
        ASSERT_EQ(reply.status, 200) << c.kind;
        ASSERT_TRUE(reply.json().as_object().contains("result")) << c.kind << ": " << reply.body;
        const auto read = amounts(reply);
        for (const char* line : {"3", "4", "6"}) {
            ASSERT_TRUE(read.contains(line)) << c.kind << " line " << line << ": " << reply.body;
            EXPECT_EQ(read.at(line), statement.amounts.at(line)) << c.kind << " line " << line;
        }
        // The rest is reported as recognition figures; a line read wrongly is worse than one missing.
        int exact = 0;
        for (const auto& [line, cents] : statement.amounts)
            exact += read.contains(line) && read.at(line) == cents;
        std::cout << c.kind << ": " << exact << " of " << statement.amounts.size() << " amounts exact\n";
    }
}

TEST_F(StatementHttp, DocumentProblemsAnswerAClearErrorInTheUsersLanguage) {
    const auto pdf = statement_pdf(sample_statement());
    // Many pages declared in a tiny file, and a page the size of a football pitch.
    const std::string page_bomb =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Count 1000000/Kids[3 0 R]>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";
    const std::string huge_page =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Count 1/Kids[3 0 R]>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 9000000 9000000]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";
    // A PNG header claiming 100000 x 100000 pixels.
    const std::string giant_png = std::string(
                                      "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x01\x86\xA0\x00\x01\x86\xA0"
                                      "\x08\x02\x00\x00\x00\x00\x00\x00\x00",
                                      33) +
                                  std::string(64, '\0');
    struct Case {
        const char* why;
        std::string body;
        int code;
        const char* language = "de";
    };
    // A file that is empty, broken, or whose header claims a huge size gets 460. Readable content
    // that is no statement gets 422, two pages get 450, and a statement whose year differs from
    // the requested 2023 gets 480. A file of 15 * 1024 * 1024 + 1 = 15728641 bytes gets 413.
    const std::vector<Case> cases = {
        {"zero bytes", statement_form(""), 460},
        {"text, whatever it is called", statement_form("Lohnsteuerbescheinigung 2024", "2024", "image/jpeg"),
         422},
        {"cut-off PDF", statement_form(pdf.substr(0, pdf.size() / 3)), 460},
        {"PDF header only", statement_form("%PDF-1.7\n%%EOF\n"), 460},
        {"PNG header and garbage",
         statement_form(std::string("\x89PNG\r\n\x1A\n", 8) + std::string(500, 'x')), 460},
        {"JPEG header and garbage",
         statement_form(std::string("\xFF\xD8\xFF\xE0", 4) + std::string(500, '\x7F')), 460},
        {"PNG claiming ten billion pixels", statement_form(giant_png), 460},
        {"a million pages claimed", statement_form(page_bomb), 460},
        {"two pages", statement_form(statement_pdf(sample_statement(), 2)), 450},
        {"a page of two miles", statement_form(huge_page), 460},
        {"a photo of a shopping list", statement_form(unrelated_photo_png()), 422},
        {"another year's statement", statement_form(pdf, "2023"), 480},
        {"just over the statement limit", statement_form(std::string(15 * 1024 * 1024 + 1, '\xFF')), 413},
        {"english", statement_form(""), 460, "en"},
    };
    for (const auto& c : cases) {
        // Each answer is timed, so files claiming a million pages, ten billion pixels or an
        // enormous page must still be answered within 20 seconds.
        const auto started = std::chrono::steady_clock::now();
        auto reply = post(c.body, c.language);
        const auto took = std::chrono::steady_clock::now() - started;
        // Document problems still answer HTTP 200. The failure sits in the body as "error", with a
        // numeric code and a non-empty message, and no "result" beside it.
        ASSERT_EQ(reply.status, 200) << c.why << ": " << reply.body;
        const auto answer = reply.json().as_object();
        EXPECT_FALSE(answer.contains("result")) << c.why;
        ASSERT_TRUE(answer.contains("error")) << c.why << ": " << reply.body;
        EXPECT_EQ(answer.at("error").at("code"), c.code) << c.why << ": " << reply.body;
        EXPECT_FALSE(answer.at("error").at("message").as_string().empty()) << c.why;
        EXPECT_LT(took, std::chrono::seconds(20)) << c.why;
    }
    // The empty-file message is checked word for word in both languages, with Accept-Language "en"
    // switching it.
    EXPECT_EQ(post(statement_form("")).json().at("error").at("message"), "Die Datei ist leer.");
    EXPECT_EQ(post(statement_form(""), "en").json().at("error").at("message"), "The file is empty.");
}

TEST_F(StatementHttp, BrokenRequestsAreRefusedAndNothingIsStored) {
    const auto pdf = statement_pdf(sample_statement());
    // Holds only the file part, without a taxYear field.
    const std::string no_year = "--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\n" + pdf + "\r\n--" +
                                boundary + "--\r\n";
    // Unlike document problems, request faults answer with an HTTP status: a missing or
    // non-numeric year and a body cut after 200 bytes give 400, and an unknown token gives 401.
    EXPECT_EQ(post(no_year).status, 400);
    EXPECT_EQ(post(statement_form(pdf, "next year")).status, 400);
    EXPECT_EQ(post(statement_form(pdf).substr(0, 200)).status, 400);
    EXPECT_EQ(post(statement_form(pdf), "de", "not-a-token").status, 401);
    // A body beyond the route's limit is refused before it is read.
    EXPECT_EQ(post(std::string(16 * 1024 * 1024, 'x')).status, 413);
    // Other routes keep their own limit.
    EXPECT_EQ(send(running_->port(),
                   HttpCall("POST", "/documents", statement_form(std::string(12 * 1024 * 1024, 'x')),
                            {{"Authorization", "Bearer " + *token_},
                             {"Content-Type", "multipart/form-data; boundary=" + boundary}}))
                  .status,
              413);
    // The count runs over the suite's shared database, so it holds only if no request in any test
    // of the suite stored a document row.
    EXPECT_EQ(running_->service().db().read([](store::Transaction& tx) {
        return tx.query("SELECT COUNT(*) FROM documents")[0].integer(0);
    }),
              0);
}

}  // namespace
}  // namespace qv::test
