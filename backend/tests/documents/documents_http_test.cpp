// Document upload, download and deletion over real HTTP on both database engines.
#include <gtest/gtest.h>

#include "auth/users.hpp"
#include "test_support.hpp"

namespace qv::test {
namespace {

// A tiny document limit lets the 413 cases run with bodies of a few kilobytes.
constexpr std::size_t small_limit = 4096;
// Every form part and the request's Content-Type use this boundary. Only the 400 cases send a
// different boundary or none.
const std::string boundary = "----qvTestBoundary7MA4YWxk";

// Each sample is a short leading signature padded with filler bytes. The accepted-types test
// expects the server to name the matching media type from these bytes alone.
const std::string jpeg_bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(200, '\x01');
const std::string png_bytes =
    std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16) + std::string(100, '\0');
const std::string heic_bytes = std::string(
                                   "\x00\x00\x00\x18"
                                   "ftypmif1\x00\x00\x00\x00"
                                   "mif1heic",
                                   24) +
                               std::string(100, '\x02');
const std::string pdf_bytes = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
// An AVIF image says "mif1" too, but no HEVC brand.
const std::string avif_bytes = std::string(
    "\x00\x00\x00\x18"
    "ftypavif\x00\x00\x00\x00"
    "mif1miaf",
    24);

// One multipart part. Its name goes into Content-Disposition, and its content is written raw
// between the part headers and the next delimiter.
struct Field {
    std::string name;
    std::string content;
    std::string headers = {};  // extra part header lines, each ending in \r\n
};

// The part named "file" always gets the filename scan.jpg, whatever its bytes. The body ends with
// the closing delimiter "--boundary--".
std::string form_body(const std::vector<Field>& fields) {
    std::string body;
    for (const auto& f : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + f.name + "\"" +
                (f.name == "file" ? "; filename=\"scan.jpg\"" : "") + "\r\n" + f.headers + "\r\n" +
                f.content + "\r\n";
    return body + "--" + boundary + "--\r\n";
}

// The fields the web client sends: the file, its declared type and the payslip flags.
std::string client_form(const std::string& file, const std::string& declared_type = "image/jpeg") {
    // The type appears twice: once as the file part's own header and once as a separate form
    // field. The tests vary both, to show that neither one decides the stored type.
    return form_body({{"file", file, "Content-Type: " + declared_type + "\r\n"},
                      {"Content-Type", declared_type},
                      {"taxYear", "2024"},
                      {"skipBlurryCheck", "false"}});
}

// The suite is parameterised on the database engine, so every test runs against SQLite and
// PostgreSQL.
class DocumentsHttp : public ::testing::TestWithParam<store::Engine> {
protected:
    // Each test gets a fresh database and its own running service with the small document limit.
    // Two distinct signed-in users then let ownership be checked.
    DocumentsHttp() {
        auto config = test_config(fresh_database_url(GetParam()));
        config.document_limit = small_limit;
        running_ = std::make_unique<RunningService>(config);
        owner_ = sign_in();
        stranger_ = sign_in();
    }

    // The user is created and a token issued inside one write transaction. The users_ counter
    // keeps each email unique within a test. Only the access token is returned.
    std::string sign_in() {
        return running_->service().db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = "user" + std::to_string(++users_) + "@example.de";
            auto created = auth::create_user(tx, user);
            return running_->service().context().tokens.issue(tx, created.id, std::nullopt).access_token;
        });
    }

    // The Authorization header is always sent, so "no-token" arrives as a malformed bearer token
    // rather than a missing header. Content-Type is sent only when it is given.
    HttpReply call(const std::string& token, const std::string& method, const std::string& target,
                   const std::string& body = {}, const std::string& type = {}) {
        std::vector<std::pair<std::string, std::string>> headers{{"Authorization", "Bearer " + token}};
        if (!type.empty()) headers.emplace_back("Content-Type", type);
        return send(running_->port(), HttpCall(method, target, body, headers));
    }
    HttpReply upload(const std::string& token, const std::string& body,
                     const std::string& type = "multipart/form-data; boundary=" + boundary) {
        return call(token, "POST", "/documents", body, type);
    }
    // This counts every row in documents across all users. It proves that rejected or deleted
    // uploads leave nothing behind.
    std::int64_t stored() {
        return running_->service().db().read(
            [](store::Transaction& tx) { return tx.query("SELECT COUNT(*) FROM documents")[0].integer(0); });
    }

    std::unique_ptr<RunningService> running_;
    std::string owner_;
    std::string stranger_;
    int users_ = 0;
};

TEST_P(DocumentsHttp, EachAcceptedTypeIsToldByItsBytesAndComesBackUnchanged) {
    struct Case {
        const std::string& bytes;
        // The PNG case declares an empty type, and the others declare a wrong one. The stored type
        // must still come from the bytes.
        const char* declared;  // what the client claims; the server does not believe it
        const char* media_type;
    };
    for (const auto& c :
         {Case{jpeg_bytes, "application/pdf", "image/jpeg"}, Case{png_bytes, "", "image/png"},
          Case{heic_bytes, "image/jpeg", "image/heic"}, Case{pdf_bytes, "image/png", "application/pdf"}}) {
        auto reply = upload(owner_, client_form(c.bytes, c.declared));
        ASSERT_EQ(reply.status, 200) << c.media_type << ": " << reply.body;
        auto id = reply.json().at("id").as_int64();
        auto fetched = call(owner_, "GET", "/documents/" + std::to_string(id));
        EXPECT_EQ(fetched.status, 200) << c.media_type;
        EXPECT_EQ(fetched.headers["content-type"], c.media_type);
        EXPECT_EQ(fetched.headers["x-content-type-options"], "nosniff");
        // The download must match the upload byte for byte and carry nosniff, so a browser keeps
        // the detected type.
        EXPECT_EQ(fetched.body, c.bytes) << c.media_type;
    }
}

TEST_P(DocumentsHttp, AnotherUsersDocumentIsNotFoundAndStaysUntilItsOwnerDeletesIt) {
    auto id = std::to_string(upload(owner_, client_form(pdf_bytes)).json().at("id").as_int64());
    // A stranger gets the same 404 as a missing id on both read and delete, while a bad token gets
    // 401.
    EXPECT_EQ(call(stranger_, "GET", "/documents/" + id).status, 404);
    EXPECT_EQ(call(stranger_, "DELETE", "/documents/" + id).status, 404);
    EXPECT_EQ(call("no-token", "GET", "/documents/" + id).status, 401);
    EXPECT_EQ(call(owner_, "GET", "/documents/" + id).status, 200);

    EXPECT_EQ(call(owner_, "DELETE", "/documents/" + id).status, 204);
    EXPECT_EQ(call(owner_, "GET", "/documents/" + id).status, 404);
    // Deleting twice is a 404 the second time, and after that the table is empty.
    EXPECT_EQ(call(owner_, "DELETE", "/documents/" + id).status, 404);
    EXPECT_EQ(stored(), 0);
}

TEST_P(DocumentsHttp, BadUploadsGetAClearAnswerAndStoreNothing) {
    const std::string multipart = "multipart/form-data; boundary=" + boundary;
    struct Case {
        std::string body;
        std::string type;
        int status;
        const char* why;
    };
    const std::vector<Case> cases = {
        {client_form("just some text, named scan.jpg"), multipart, 415, "text with an image name"},
        {client_form(avif_bytes), multipart, 415, "AVIF, a HEIF image without HEVC"},
        {client_form(std::string(small_limit + 1, '\xFF')), multipart, 413, "just over the limit"},
        {std::string(2 * 1024 * 1024, 'x'), multipart, 413, "far over every limit"},
        {R"({"file": "x"})", "application/json", 415, "JSON instead of a form"},
        {client_form(pdf_bytes), "multipart/form-data", 400, "no boundary"},
        {client_form(pdf_bytes), "multipart/form-data; boundary=other", 400, "another boundary"},
        {client_form(pdf_bytes).substr(0, 100), multipart, 400, "cut off"},
        {form_body({{"taxYear", "2024"}}), multipart, 400, "no file field"},
        {form_body({{"file", ""}}), multipart, 400, "empty file"},
        {form_body({{"file", pdf_bytes}, {"file", jpeg_bytes}}), multipart, 400, "two files"},
        {form_body({{"file", pdf_bytes, "Content-Type: \xC3\x28\r\n"}}), multipart, 400, "invalid UTF-8"},
        {form_body({{"x' OR '1'='1'; DROP TABLE documents; --", pdf_bytes}}), multipart, 400,
         "SQL as the name"},
    };
    for (const auto& c : cases) {
        auto reply = upload(owner_, c.body, c.type);
        EXPECT_EQ(reply.status, c.status) << c.why << ": " << reply.body;
        // Only 413 replies to bodies of at least 8192 bytes skip the JSON check. The
        // just-over-the-limit form is about 4.1 KB plus part headers, so its message is still
        // checked, while the 2 MiB body is not.
        if (reply.status != 413 || c.body.size() < small_limit * 2) {
            EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << c.why;
        }
    }
    // Non-numeric, zero, negative, quote-injected and int64-overflowing ids all end as a plain
    // 404.
    for (const char* id : {"abc", "0", "-1", "1%27%20OR%20%271%27%3D%271", "99999999999999999999"})
        EXPECT_EQ(call(owner_, "GET", std::string("/documents/") + id).status, 404) << id;
    // A path escape that cannot be decoded is a 400, unlike the ids above.
    EXPECT_EQ(call(owner_, "GET", "/documents/%FF").status, 400);
    EXPECT_EQ(stored(), 0);
}

TEST_P(DocumentsHttp, TheLimitNamesItsSizeInTheRequestsLanguage) {
    auto reply = send(running_->port(),
                      HttpCall("POST", "/documents", client_form(std::string(small_limit + 1, '\xFF')),
                               {{"Authorization", "Bearer " + owner_},
                                {"Accept-Language", "en"},
                                {"Content-Type", "multipart/form-data; boundary=" + boundary}}));
    EXPECT_EQ(reply.status, 413);
    // A limit of 4096 bytes is reported as "4 KB" in English because of Accept-Language.
    EXPECT_EQ(reply.json().at("error").at("message"), "The file is larger than 4 KB.");
}

// Each test name gets the engine name as its suffix.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentsHttp,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return engine_name(info.param); });

}  // namespace
}  // namespace qv::test
