/*
 * Spot and table tests for the checks behind text answers: IBAN, tax identification number, social
 * insurance number, BIC, e-mail and phone. They also cover the date-pattern parser and the date
 * reader. Each test feeds strings straight to one checker and compares the verdict, and every
 * failure prints the offending input.
 */
#include "chat/formats.hpp"

#include <gtest/gtest.h>

using namespace qv::chat;

// domestic_only decides the foreign verdict: the Austrian IBAN is foreign when only domestic
// accounts are allowed and valid otherwise. An unknown country code or an empty string is invalid
// either way.
TEST(Iban, JudgesCheckDigitsLengthAndCountry) {
    struct Case {
        const char* iban;
        bool domestic_only;
        IbanVerdict expected;
    } cases[] = {
        {"DE89370400440532013000", true, IbanVerdict::valid},
        {"DE89370400440532013001", true, IbanVerdict::invalid},  // one digit changed
        {"DE88370400440532013000", true, IbanVerdict::invalid},  // check digits changed
        {"DE8937040044053201300", true, IbanVerdict::invalid},   // too short
        {"DE89370400440532O13000", true, IbanVerdict::invalid},  // letter in a German account number
        {"AT611904300234573201", true, IbanVerdict::foreign},
        {"AT611904300234573201", false, IbanVerdict::valid},
        {"NL91ABNA0417164300", false, IbanVerdict::valid},
        {"XX89370400440532013000", false, IbanVerdict::invalid},  // unknown country
        {"", true, IbanVerdict::invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(check_iban(c.iban, c.domestic_only), c.expected) << c.iban;
}

// The cases pin eleven digits, no leading zero, a matching check digit, the need for some repeated
// digit, and a ban on one digit three times in a row.
TEST(TaxId, NeedsCheckDigitAndDigitFrequencyRule) {
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {
        {"86095742719", true},  {"12345678995", true}, {"86095742718", false},  // wrong check digit
        {"06095742719", false},                                                 // leading zero
        {"1234567890", false},                                                  // ten digits
        {"12345678901", false},  // every digit once: no repeated digit
        {"11123456784", false},  // a digit three times in a row
        {"8609574271a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_tax_id(c.id), c.valid) << c.id;
}

// The valid samples are twelve characters with a letter in the ninth place. J004 differs from the
// valid J003 only in its last character and fails the weighted sum.
TEST(SocialNumber, ChecksTheWeightedDigitSum) {
    EXPECT_TRUE(is_valid_social_number("65170839J003"));
    EXPECT_TRUE(is_valid_social_number("12010180A122"));
    EXPECT_FALSE(is_valid_social_number("65170839J004"));
    EXPECT_FALSE(is_valid_social_number("651708391003"));  // no initial letter
    EXPECT_FALSE(is_valid_social_number("65170839J00"));
}

// A BIC is eight or eleven characters. A digit among the first four, an unknown country code in
// places five and six, or a nine-character length is refused.
TEST(Bic, NeedsLettersAndACountryCode) {
    EXPECT_TRUE(is_valid_bic("DEUTDEFF"));
    EXPECT_TRUE(is_valid_bic("DEUTDEFF500"));
    EXPECT_TRUE(is_valid_bic("COBADEHD"));
    EXPECT_FALSE(is_valid_bic("DEU1DEFF"));
    EXPECT_FALSE(is_valid_bic("DEUTXXFF"));
    EXPECT_FALSE(is_valid_bic("DEUTDEFF5"));
}

TEST(Email, CommonSyntax) {
    for (const char* ok : {"anna@example.de", "a.b+tag@sub.example.com", "jörg@beispiel.de"})
        EXPECT_TRUE(is_valid_email(ok)) << ok;
    for (const char* bad : {"anna@localhost", "anna@", "@example.de", "an..na@example.de", "anna@[127.0.0.1]",
                            "Anna <anna@example.de>", "anna@exa_mple.de", "anna@example.1"})
        EXPECT_FALSE(is_valid_email(bad)) << bad;
}

// Only digits with an optional leading plus are accepted, and +49 alone is too short; spaces and
// hyphens are refused rather than stripped.
TEST(Phone, DigitsWithOptionalPlus) {
    EXPECT_TRUE(is_valid_phone("+4917012345678"));
    EXPECT_TRUE(is_valid_phone("030123456"));
    EXPECT_FALSE(is_valid_phone("+49"));
    EXPECT_FALSE(is_valid_phone("+49 170 123"));
    EXPECT_FALSE(is_valid_phone("0170-123456"));
}

// read_date's third argument supplies the year for patterns without one, which is why 29.02.
// passes in 2024 and fails in 2023. A month-year pattern reads as the first of that month. Parts
// must be zero-padded, and a year written 0024 is refused.
TEST(Dates, PatternsAndCalendarDays) {
    auto full = parse_date_pattern("DD.MM.YYYY");
    ASSERT_TRUE(full);
    EXPECT_TRUE(read_date("29.02.2024", *full, 2000));
    EXPECT_FALSE(read_date("29.02.2023", *full, 2000));
    EXPECT_FALSE(read_date("31.04.2024", *full, 2000));
    EXPECT_FALSE(read_date("5.3.2024", *full, 2000));  // the client always sends padded parts
    EXPECT_FALSE(read_date("05.03.24", *full, 2000));
    EXPECT_FALSE(read_date("05.03.0024", *full, 2000));

    auto day_month = parse_date_pattern("DD.MM.");
    ASSERT_TRUE(day_month);
    EXPECT_TRUE(day_month->trailing_separator);
    EXPECT_TRUE(read_date("29.02.", *day_month, 2024));
    EXPECT_FALSE(read_date("29.02.", *day_month, 2023));  // the tax year decides
    EXPECT_FALSE(read_date("29.02", *day_month, 2024));

    auto month_year = parse_date_pattern("MM/YYYY");
    ASSERT_TRUE(month_year);
    auto d = read_date("03/2021", *month_year, 2000);
    ASSERT_TRUE(d);
    EXPECT_EQ(format_date(*d), "01.03.2021");

    for (const char* bad : {"", "DDMM", "DD.DD.YYYY", "XX.MM", "DD.MM-YYYY"})
        EXPECT_FALSE(parse_date_pattern(bad)) << bad;
}
