/*
 * Tests the request body helpers: UTF-8 checking, JSON bodies that must be a single object, typed
 * readers for the fields of such an object, URL-encoded form bodies and boolean query parameters.
 * Each helper reports bad input by throwing Error, which the JSON tests show carries status 400
 * and a message. with_body builds a Request that holds only a body and a language.
 */
#include "http/body.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "http/errors.hpp"

namespace qv::http {
namespace {

TEST(Utf8, AcceptsWellFormedAndRejectsMalformedText) {
    // Only the shortest encoding of a code point up to U+10FFFF is accepted, and surrogates are
    // excluded; each false case breaks one of these rules.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"Grüße €", true},
        {"\xF0\x9F\x98\x80", true},   // emoji
        {"\xC3", false},              // truncated
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xFF", false},
        {"a\x80z", false},  // lone continuation byte
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(is_valid_utf8(text), valid) << ::testing::PrintToString(text);
}

Request with_body(std::string body, Language language = Language::en) {
    Request req;
    req.body = std::move(body);
    req.language = language;
    return req;
}

TEST(JsonBody, RejectsAnythingButAnObjectWithAClearMessage) {
    // Refused: empty text, cut-off JSON, an array or a string at top level, text after the object,
    // and an invalid UTF-8 byte inside a string.
    for (const char* body : {"", "{", "[1]", "\"text\"", "{\"a\":1}x", "{\"a\":\"\xFF\"}"}) {
        try {
            json_object_body(with_body(body));
            ADD_FAILURE() << body;
        } catch (const Error& e) {
            EXPECT_EQ(e.status(), 400);
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
    EXPECT_EQ(json_object_body(with_body("{\"a\":1}")).at("a").as_int64(), 1);
}

TEST(JsonBody, TypedFieldsCheckPresenceAndType) {
    auto req = with_body("");
    auto obj = boost::json::parse(R"({"s":"x","b":true,"i":5,"n":null,"wrong":[1]})").as_object();
    EXPECT_EQ(required_string(req, obj, "s"), "x");
    EXPECT_EQ(optional_bool(req, obj, "b"), true);
    EXPECT_EQ(optional_int(req, obj, "i"), 5);
    // A null value counts as absent for the optional readers, but it fails required_string just as
    // an array does.
    EXPECT_EQ(optional_string(req, obj, "n"), std::nullopt);
    EXPECT_EQ(optional_string(req, obj, "missing"), std::nullopt);
    EXPECT_THROW(required_string(req, obj, "n"), Error);
    EXPECT_THROW(required_string(req, obj, "wrong"), Error);
    EXPECT_THROW(optional_bool(req, obj, "s"), Error);
    EXPECT_THROW(optional_int(req, obj, "s"), Error);
    // The message for an absent required field names that field.
    try {
        required_string(req, obj, "missing");
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
}

TEST(FormBody, DecodesFieldsAndRejectsMalformedOnes) {
    // Empty pairs from "&&" and from the outer "&" are dropped. A key without "=" gets "", a value
    // splits only at its first "=", and both "+" and %20 decode to a space. That leaves a, b, c,
    // d, e and h: six fields.
    auto fields = form_body(with_body("&a=1&b=x+y%20z&c=&d=%C3%BC&&e=f=g&h&"));
    EXPECT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields.at("a"), "1");
    EXPECT_EQ(fields.at("e"), "f=g");
    EXPECT_EQ(fields.at("h"), "");
    EXPECT_EQ(fields.at("b"), "x y z");
    EXPECT_EQ(fields.at("c"), "");
    EXPECT_EQ(fields.at("d"), "ü");
    // Refused: a bad or cut-off escape, decoded bytes that are not UTF-8, a repeated key, and a
    // broken escape inside the key.
    for (const char* bad : {"a=%ZZ", "a=%FF", "a=1&a=2", "a=%4", "a=%", "%=1", "a=%C3"})
        EXPECT_THROW(form_body(with_body(bad)), Error) << bad;
}

TEST(QueryBool, ReadsOnlyTrueAndFalse) {
    Request req;
    req.query = {{"yes", "true"}, {"no", "false"}, {"bad", "1"}};
    // Only the exact words "true" and "false" count; "1" throws, and an absent name gives nullopt.
    EXPECT_EQ(query_bool(req, "yes"), true);
    EXPECT_EQ(query_bool(req, "no"), false);
    EXPECT_EQ(query_bool(req, "absent"), std::nullopt);
    EXPECT_THROW(query_bool(req, "bad"), Error);
}

}  // namespace
}  // namespace qv::http
