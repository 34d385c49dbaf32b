/*
 * Tests multipart_form, which splits a multipart/form-data request into parts, each with a name,
 * an optional file name, a lower-cased content type and raw bytes. form_request sets only the
 * Content-Type header and the body. status_of turns a thrown Error into its status, or into 200
 * when parsing succeeds, so each malformed case is checked by the status it yields.
 */
#include "http/multipart.hpp"

#include <gtest/gtest.h>

#include "http/errors.hpp"

namespace qv::http {
namespace {

Request form_request(std::string content_type, std::string body) {
    Request req;
    req.headers.add("Content-Type", std::move(content_type));
    req.body = std::move(body);
    return req;
}

int status_of(const Request& req) {
    try {
        multipart_form(req);
    } catch (const Error& e) {
        return e.status();
    }
    return 200;
}

TEST(Multipart, ReadsEachPartWithItsNameFileNameTypeAndBytes) {
    const std::string binary("a\r\nb\0--x", 8);  // a line break, a NUL and a near-boundary inside the data
    // Media type, parameter names and header names match without regard to case, and quoted values
    // may contain ";". So the boundary "b;1" and the file name "a;b.pdf" survive whole, and the
    // name taxYear needs no quotes.
    auto req = form_request(
        "Multipart/Form-Data; charset=utf-8; BOUNDARY=\"b;1\"",
        "--b;1\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a;b.pdf\"\r\n"
        "Content-Type: Application/PDF\r\n\r\n" +
            binary + "\r\n--b;1\r\ncontent-disposition: form-data; name=taxYear\r\n\r\n2024\r\n--b;1--\r\n");
    auto parts = multipart_form(req);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].filename, "a;b.pdf");
    EXPECT_EQ(parts[0].content_type, "application/pdf");
    // Data is taken byte for byte up to the CRLF before the next delimiter, so the embedded CRLF,
    // the NUL and "--x" all stay in.
    EXPECT_EQ(parts[0].data, binary);
    EXPECT_EQ(parts[1].name, "taxYear");
    EXPECT_EQ(parts[1].filename, std::nullopt);
    EXPECT_EQ(parts[1].data, "2024");
}

TEST(Multipart, RefusesBodiesThatDoNotFollowTheirBoundary) {
    const std::string part = "Content-Disposition: form-data; name=\"f\"\r\n\r\nx\r\n";
    // 415 is reserved for a Content-Type that is not multipart/form-data, and every fault in the
    // body or its boundary gives 400. A 71-character boundary exceeds the 70-character limit set
    // by RFC 2046.
    struct Case {
        std::string content_type;
        std::string body;
        int status;
        const char* why;
    } cases[] = {
        {"application/json", "{}", 415, "another type"},
        {"", "", 415, "no type"},
        {"multipart/form-data", "--b\r\n" + part + "--b--", 400, "no boundary"},
        {"multipart/form-data; boundary=" + std::string(71, 'b'), "", 400, "boundary too long"},
        {"multipart/form-data; boundary=b", "preamble\r\n--b\r\n" + part + "--b--", 400, "text before it"},
        {"multipart/form-data; boundary=b", "--b\r\n" + part, 400, "no closing delimiter"},
        {"multipart/form-data; boundary=b", "--b\r\nContent-Disposition: form-data; name=\"f\"\r\nx", 400,
         "headers without end"},
        {"multipart/form-data; boundary=b", "--b\r\nno colon\r\n\r\nx\r\n--b--", 400, "header without colon"},
        {"multipart/form-data; boundary=b", "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n--b--", 400,
         "no disposition"},
        {"multipart/form-data; boundary=b",
         "--b\r\nContent-Disposition: attachment; name=f\r\n\r\nx\r\n--b--", 400, "not form-data"},
        {"multipart/form-data; boundary=b", "--b\r\nContent-Disposition: form-data\r\n\r\nx\r\n--b--", 400,
         "no field name"},
        {"multipart/form-data; boundary=b", "--bXY", 400, "garbage after the delimiter"},
    };
    for (const auto& c : cases) EXPECT_EQ(status_of(form_request(c.content_type, c.body)), c.status) << c.why;
    // A lone closing delimiter is a valid form with no parts.
    EXPECT_EQ(status_of(form_request("multipart/form-data; boundary=b", "--b--")), 200) << "no parts at all";
}

}  // namespace
}  // namespace qv::http
