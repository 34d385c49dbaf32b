/*
 * Unit-tests the account input checks directly, without a running service: phone-number
 * normalising, e-mail validation, new-password rules and credential text conversion. status_of
 * turns a check's outcome into a number, so refusals can be compared by status code.
 */
#include "account/input.hpp"

#include <gtest/gtest.h>

#include "http/errors.hpp"

namespace qv::account {
namespace {

// Returns 200 when f returns and the error's status when it throws http::Error. Any other
// exception escapes and fails the test.
int status_of(const std::function<void()>& f) {
    try {
        f();
        return 200;
    } catch (const http::Error& e) {
        return e.status();
    }
}

TEST(MobileNumber, AcceptsTheFormsPeopleTypeAndTheClientSends) {
    http::Request req;
    struct Case {
        std::string typed;
        std::string number;
    };
    // Spaces, slashes, dashes and "(0)" are dropped. A leading "0049" or a single leading "0"
    // becomes "+49", and a "0" after the country code is removed; "+43" shows other country codes
    // are kept.
    const std::vector<Case> cases = {
        {"+49 1701234567", "+491701234567"},        {"+49 01701234567", "+491701234567"},
        {"0170 1234567", "+491701234567"},          {"0049 170/123-4567", "+491701234567"},
        {"+49 (0) 151 23456789", "+4915123456789"}, {"+43 664 1234567", "+436641234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(mobile_number(req, c.typed), c.number) << c.typed;
}

TEST(MobileNumber, RefusesNumbersNoSmsReachesWith406) {
    http::Request req;
    // Refusals are 406, not 400. The list covers empty input, a bare prefix, numbers such as "+49
    // 30 …", no leading zero or plus, too few or too many digits, a letter, a doubled plus and
    // country code 0.
    for (const std::string typed :
         {"", "+49 ", "+49 30 1234567", "030 1234567", "1701234567", "+49 170 12", "+49 170 1234567890123",
          "+49 170 123x567", "++491701234567", "+0 1701234567", "+1234567"})
        EXPECT_EQ(status_of([&] { mobile_number(req, typed); }), 406) << typed;
}

TEST(EmailAddress, IsStoredTrimmedAndInLowerCase) {
    http::Request req;
    // Surrounding spaces are trimmed and the whole address, local part included, is lower-cased.
    EXPECT_EQ(checked_email(req, "  Erika.Muster@Example.DE "), "erika.muster@example.de");
    for (const std::string& bad : std::vector<std::string>{
             "", "plain", "@example.de", "a@b", "a@b.", "a@@b.de", "a b@c.de", "a@b.de\r\nBcc: x@y.de",
             "a<b>@c.de", std::string(250, 'a') + "@b.de", "a\xff@b.de"})
        EXPECT_EQ(status_of([&] { checked_email(req, bad); }), 400) << bad;
}

TEST(NewPassword, NeedsEightCharactersWithoutControlCharacters) {
    http::Request req;
    // Eight two-byte characters pass while seven fail, so the minimum length counts characters,
    // not bytes.
    EXPECT_EQ(status_of([&] { check_new_password(req, "äöüäöüäö"); }), 200) << "characters, not bytes";
    for (const std::string& bad : std::vector<std::string>{"", "1234567", "äöüäöüä", "with\ttab1",
                                                           std::string(257, 'a'), "bad\xff utf8"})
        EXPECT_EQ(status_of([&] { check_new_password(req, bad); }), 400) << bad;
}

// A byte that is not valid UTF-8 is read as one Latin-1 character and re-encoded as two UTF-8
// bytes. Text that is already valid UTF-8 is returned unchanged.
TEST(CredentialText, ReadsLatin1BytesAsTheClientSendsThemAndKeepsUtf8) {
    EXPECT_EQ(credential_text("plain"), "plain");
    EXPECT_EQ(credential_text("schl\xe4"
                              "fer"),
              "schl\xc3\xa4"
              "fer");
    EXPECT_EQ(credential_text("schl\xc3\xa4"
                              "fer"),
              "schl\xc3\xa4"
              "fer");
    EXPECT_EQ(credential_text("\xff"), "\xc3\xbf");
}

}  // namespace
}  // namespace qv::account
