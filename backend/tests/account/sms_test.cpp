/*
 * Tests SMS phone verification on both engines. POST on a user's sms route texts a six-digit code
 * to a normalized number. PATCH with the same number and the code marks the user phone-verified,
 * and GET on the phone route then returns the number. last_code takes the code from the newest SMS
 * in outbox_. The tests cover wrong, used and expired codes, numbers no SMS can reach, limits per
 * number and per verified number, throttled guessing and malformed bodies.
 */
#include <boost/json/serialize.hpp>
#include <regex>

#include "account_fixture.hpp"

namespace qv::test {
namespace {

class SmsVerification : public AccountTest {
protected:
    // Builds the JSON by joining strings; extra is inserted before the closing brace, for example
    // a hashCode member.
    HttpReply request(const Account& a, const std::string& number, const std::string& extra = "") {
        return as(a, "POST", "/users/" + a.id + "/sms", R"({"phoneNo":")" + number + "\"" + extra + "}");
    }
    HttpReply confirm(const Account& a, const std::string& number, const std::string& code) {
        return as(a, "PATCH", "/users/" + a.id + "/sms",
                  R"({"phoneNo":")" + number + R"(","code":")" + code + "\"}");
    }
    // Empty when no SMS was sent; otherwise the first six-digit run in the newest SMS, or empty if
    // there is none.
    std::string last_code() {
        auto all = outbox_.sms();
        if (all.empty()) return {};
        std::smatch m;
        std::regex_search(all.back().text, m, std::regex("[0-9]{6}"));
        return m.str();
    }
};

TEST_P(SmsVerification, ConfirmingTheTextedCodeVerifiesTheUser) {
    auto account = make_account("me@example.test", "");
    // Spaces are removed as well as the zero, and the hashCode text is included in the SMS; the
    // confirm below uses "+49 1701234567", which normalizes to the same number.
    ASSERT_EQ(request(account, "+49 01701234567", R"(,"hashCode":"AbC123+/=")").status, 204);
    auto sms = outbox_.sms();
    ASSERT_EQ(sms.size(), 1u);
    EXPECT_EQ(sms[0].to, "+491701234567") << "the zero the client keeps after +49 is dropped";
    EXPECT_NE(sms[0].text.find("AbC123+/="), std::string::npos);

    auto reply = confirm(account, "+49 1701234567", last_code());
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json().at("user").at("verification"), "phone");
    EXPECT_EQ(user(account.id)->verification, "phone");
    auto phone = as(account, "GET", "/users/" + account.id + "/phone?submit_id=s1");
    ASSERT_EQ(phone.status, 200);
    EXPECT_EQ(phone.json().at("phoneNo"), "+491701234567");
}

TEST_P(SmsVerification, WrongCodesAnswer404ExpiredOnes410AndUsedOnes404) {
    auto account = make_account("me@example.test", "");
    ASSERT_EQ(request(account, "+491701234567").status, 204);
    const auto code = last_code();
    // Picks a code that surely differs from the real one.
    const auto wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(confirm(account, "+491701234567", wrong).status, 404);
    EXPECT_EQ(confirm(account, "+491609999999", code).status, 404) << "a code sent to another number";
    EXPECT_EQ(user(account.id)->verification, "unverified");
    ASSERT_EQ(confirm(account, "+491701234567", code).status, 200) << "wrong tries do not spend the code";
    // A code that was used once answers 404, like a wrong one.
    EXPECT_EQ(confirm(account, "+491701234567", code).status, 404);

    auto late = make_account("late@example.test", "");
    ASSERT_EQ(request(late, "+491707654321").status, 204);
    const auto late_code = last_code();
    // Expiring the second account's codes makes its code answer 410 and leaves the account
    // unverified.
    expire_codes(late.id);
    EXPECT_EQ(confirm(late, "+491707654321", late_code).status, 410);
    EXPECT_EQ(user(late.id)->verification, "unverified");
}

TEST_P(SmsVerification, NumbersNoSmsReachesAnswer406) {
    auto account = make_account("me@example.test", "");
    for (const std::string number :
         {"+49 30 1234567", "+49 ", "0301234567", "12345", "+49 170 12a4567", "+1", ""}) {
        EXPECT_EQ(request(account, number).status, 406) << number;
    }
    EXPECT_TRUE(outbox_.sms().empty());
}

TEST_P(SmsVerification, ANumberVerifiedByThreeAccountsIsLockedForAFourth) {
    for (int i = 0; i < 3; ++i) {
        auto a = make_account("user" + std::to_string(i) + "@example.test", "");
        ASSERT_EQ(request(a, "+491701234567").status, 204);
        ASSERT_EQ(confirm(a, "+491701234567", last_code()).status, 200);
    }
    auto fourth = make_account("fourth@example.test", "");
    // After three accounts verified this number, a fourth request answers 423, and the fourth
    // account has no phone (404).
    EXPECT_EQ(request(fourth, "+491701234567").status, 423);
    EXPECT_EQ(as(fourth, "GET", "/users/" + fourth.id + "/phone").status, 404);
}

TEST_P(SmsVerification, TooManySmsToOneNumberAnswer429) {
    auto account = make_account("me@example.test", "");
    // Three SMS to one number pass; the fourth answers 429 with Retry-After and is not sent, and
    // another number still gets 204.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(request(account, "+491701234567").status, 204);
    auto reply = request(account, "+491701234567");
    EXPECT_EQ(reply.status, 429);
    EXPECT_TRUE(reply.headers.contains("retry-after"));
    EXPECT_EQ(outbox_.sms().size(), 3u);
    EXPECT_EQ(request(account, "+491707654321").status, 204) << "another number is not held up";
}

TEST_P(SmsVerification, CodeGuessingIsThrottled) {
    auto account = make_account("me@example.test", "");
    ASSERT_EQ(request(account, "+491701234567").status, 204);
    const auto code = last_code();
    const auto wrong = code == "000000" ? "111111" : "000000";
    // Three wrong codes answer 404; then the throttle answers 429 to a guess and to the right code
    // alike.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(confirm(account, "+491701234567", wrong).status, 404);
    EXPECT_EQ(confirm(account, "+491701234567", wrong).status, 429);
    EXPECT_EQ(confirm(account, "+491701234567", code).status, 429);
}

TEST_P(SmsVerification, MalformedRequestsChangeNothing) {
    auto account = make_account("me@example.test", "");
    const auto target = "/users/" + account.id + "/sms";
    // POST bodies: empty text, no phoneNo, a numeric phoneNo, a hashCode with a space and a number
    // with bytes that are not valid UTF-8.
    for (const std::string body :
         {"", "{}", R"({"phoneNo":491701234567})", R"({"phoneNo":"+491701234567","hashCode":"a b"})",
          "{\"phoneNo\":\"+49170\xc3\x28\"}"}) {
        EXPECT_EQ(as(account, "POST", target, body).status, 400) << body;
    }
    for (const std::string body :
         {"{}", R"({"phoneNo":"+491701234567"})", R"({"phoneNo":"+491701234567","code":123456})"}) {
        EXPECT_EQ(as(account, "PATCH", target, body).status, 400) << body;
    }
    EXPECT_TRUE(outbox_.sms().empty());
    EXPECT_EQ(user(account.id)->verification, "unverified");
}

INSTANTIATE_TEST_SUITE_P(Engines, SmsVerification,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
