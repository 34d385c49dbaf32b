/*
 * Exercises the device, push-token, push-acknowledgement and client-configuration routes against a
 * running service, checking status codes and the rows left in the database. The Devices helpers
 * read state in two ways: device_ids goes through the list route and sorts the ids so comparisons
 * don't depend on reply order, and push_token queries push_tokens directly so a test sees what a
 * route stored without another route in between. Device tests run once per storage engine through
 * the suite parameter. The client-config file tests are plain tests that write JSON to temporary
 * files and load it with load_client_config.
 */
#include <boost/json/parse.hpp>
#include <fstream>

#include "account/client_config.hpp"
#include "account_fixture.hpp"
#include "auth/crypto.hpp"

namespace qv::test {
namespace {

class Devices : public AccountTest {
protected:
    // Fetches the device list as the given account and returns the sorted ids. In these tests an
    // account from make_account alone yields {"device-1"}, and each open_session adds its own id.
    std::vector<std::string> device_ids(const Account& account) {
        auto reply = as(account, "GET", "/users/" + account.id + "/devices");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a helper that
        // returns a value; the parse below then shows the failure.
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<std::string> ids;
        const auto json = reply.json();
        for (const auto& d : json.at("devices").as_array()) ids.emplace_back(d.at("id").as_string());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Reads the stored token straight from push_tokens for one user and device. nullopt means
    // there is no row, which is how tests tell a removed token apart from a kept one.
    std::optional<std::string> push_token(const std::string& user_id, const std::string& device) {
        auto rows = db().read([&](store::Transaction& tx) {
            return tx.query("SELECT token FROM push_tokens WHERE user_id = ? AND device_id = ?",
                            {user_id, device});
        });
        if (rows.empty()) return std::nullopt;
        // Takes only the first row. PushTokensAreReplacedAndRemoved relies on a second PUT
        // replacing the row; if it added a row, this could still return the old token.
        return rows[0].text(0);
    }
};

// Two devices are expected: the account's own "device-1" (type desktop) from make_account, and
// "phone-1" added by open_session.
TEST_P(Devices, ListsSignedInDevicesWithIdNameAndType) {
    auto account = make_account("me@example.test", "");
    open_session(account, "phone-1", "Pixel");
    auto reply = as(account, "GET", "/users/" + account.id + "/devices");
    ASSERT_EQ(reply.status, 200);
    const auto json = reply.json();
    const auto& devices = json.at("devices").as_array();
    ASSERT_EQ(devices.size(), 2u);
    for (const auto& d : devices) {
        if (d.at("id") == "phone-1") {
            EXPECT_EQ(d.at("name"), "Pixel");
            EXPECT_EQ(d.at("type"), "phone");
            // "os" is not among the arguments given to open_session here, so the reply must carry
            // fields of the stored device record beyond id, name and type.
            EXPECT_EQ(d.at("os"), "Android") << "the rest of the device record is passed on";
        } else {
            EXPECT_EQ(d.at("id"), "device-1");
            EXPECT_EQ(d.at("type"), "desktop");
        }
    }
}

TEST_P(Devices, DeletingADeviceSignsItOutAndDropsItsPushToken) {
    auto account = make_account("me@example.test", "");
    // A copy of the same user whose access token belongs to the phone session, so requests made as
    // phone come from the other device.
    Account phone = account;
    phone.access_token = open_session(account, "phone-1", "Pixel");
    // The token is the last path segment; the JSON body only carries apnsToken, and push_token
    // below checks the path value.
    ASSERT_EQ(as(phone, "PUT", "/users/" + account.id + "/devices/phone-1/pushtoken/fcm-token-1",
                 R"({"apnsToken":"apns-1"})")
                  .status,
              204);
    EXPECT_EQ(push_token(account.id, "phone-1"), "fcm-token-1");

    // Deleting phone-1 must end that session (401) but not the caller's own (200). It must also
    // drop the device from the list and remove its push token. A second delete answers 404 because
    // the device no longer exists.
    ASSERT_EQ(as(account, "DELETE", "/users/" + account.id + "/devices/phone-1").status, 204);
    EXPECT_EQ(as(phone, "GET", "/users/" + account.id).status, 401);
    EXPECT_EQ(as(account, "GET", "/users/" + account.id).status, 200);
    EXPECT_EQ(device_ids(account), std::vector<std::string>{"device-1"});
    EXPECT_FALSE(push_token(account.id, "phone-1"));
    EXPECT_EQ(as(account, "DELETE", "/users/" + account.id + "/devices/phone-1").status, 404);
}

TEST_P(Devices, ASignedOutDeviceIsNoLongerListed) {
    auto account = make_account("me@example.test", "");
    Account phone = account;
    phone.access_token = open_session(account, "phone-1", "Pixel");
    // Revokes the session through the service's token store, bypassing every route, which shows
    // that the list follows live sessions rather than a separate device table.
    running_->service().context().tokens.revoke(phone.access_token);
    EXPECT_EQ(device_ids(account), std::vector<std::string>{"device-1"});
}

TEST_P(Devices, PushTokensAreReplacedAndRemoved) {
    auto account = make_account("me@example.test", "");
    const auto base = "/users/" + account.id + "/devices/device-1/pushtoken";
    // Both an empty JSON object and an empty body are accepted. The second PUT replaces the first
    // token.
    ASSERT_EQ(as(account, "PUT", base + "/first", "{}").status, 204);
    ASSERT_EQ(as(account, "PUT", base + "/second", "").status, 204);
    EXPECT_EQ(push_token(account.id, "device-1"), "second");
    EXPECT_EQ(as(account, "PUT", "/users/" + account.id + "/devices/unknown/pushtoken/x", "{}").status, 404);
    // A non-string apnsToken is refused with 400, and the stored token stays "second".
    EXPECT_EQ(as(account, "PUT", base + "/third", R"({"apnsToken":7})").status, 400);
    EXPECT_EQ(push_token(account.id, "device-1"), "second");
    // DELETE on the path without a token segment removes whatever token the device has.
    ASSERT_EQ(as(account, "DELETE", base).status, 204);
    EXPECT_FALSE(push_token(account.id, "device-1"));
}

TEST_P(Devices, PushMessagesAreAcknowledgedOnlyByTheirOwnUser) {
    auto account = make_account("me@example.test", "");
    auto other = make_account("other@example.test", "");
    // The message is inserted directly, because no route shown here creates one with a known id.
    db().write([&](store::Transaction& tx) {
        tx.exec("INSERT INTO push_messages (id, user_id, payload, sent_ms) VALUES ('push-1', ?, '{}', ?)",
                {account.id, auth::now_ms()});
    });
    auto acknowledged = [&] {
        return db().read([&](store::Transaction& tx) {
            // Indexes row 0 without a check, so the inserted row must still exist. A non-null
            // acknowledged_ms means the message was acknowledged.
            return !tx.query("SELECT acknowledged_ms FROM push_messages WHERE id = 'push-1'")[0].is_null(0);
        });
    };
    EXPECT_EQ(call("PUT", "/push/push-1/acknowledgement").status, 401);
    // Another signed-in user gets 404 rather than 403, so someone else's message looks the same as
    // an unknown one.
    EXPECT_EQ(as(other, "PUT", "/push/push-1/acknowledgement").status, 404);
    EXPECT_FALSE(acknowledged());
    EXPECT_EQ(as(account, "PUT", "/push/push-1/acknowledgement").status, 204);
    EXPECT_TRUE(acknowledged());
    EXPECT_EQ(as(account, "PUT", "/push/push-1/acknowledgement").status, 204) << "repeating is harmless";
    EXPECT_EQ(as(account, "PUT", "/push/unknown/acknowledgement").status, 404);
}

TEST_P(Devices, ATestPushReachesEveryDeviceWithATokenAndCanBeAcknowledged) {
    auto account = make_account("me@example.test", "");
    auto other = make_account("other@example.test", "");
    const auto path = "/debug/users/" + account.id + "/push";
    // Before any device has a push token, the route answers 409 even for a valid body.
    EXPECT_EQ(as(account, "POST", path, R"({"raw":{"title":"Hallo"}})").status, 409) << "no push token yet";
    open_session(account, "phone-2", "Telefon");
    for (const auto* device : {"device-1", "phone-2"})
        ASSERT_EQ(as(account, "PUT",
                     "/users/" + account.id + "/devices/" + device + "/pushtoken/token-" + device, "{}")
                      .status,
                  204);
    // The body must contain "raw" as a JSON object. An empty body, a missing key, a string and an
    // array are all refused with 400.
    for (const auto* body : {"", "{}", R"({"raw":"text"})", R"({"raw":[1]})"})
        EXPECT_EQ(as(account, "POST", path, body).status, 400) << body;
    EXPECT_EQ(as(other, "POST", path, R"({"raw":{}})").status, 403);
    // None of the refused requests above may have handed anything to the outbox.
    EXPECT_TRUE(outbox_.pushes().empty());

    ASSERT_EQ(as(account, "POST", path, R"({"raw":{"title":"Hallo"}})").status, 204);
    const auto pushes = outbox_.pushes();
    // One push per registered token. The index checks assume the outbox keeps the order device-1,
    // then phone-2.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].at("to").as_string(), "token-device-1");
    EXPECT_EQ(pushes[1].at("to").as_string(), "token-phone-2");
    const auto& payload = pushes[0].at("payload").as_object();
    EXPECT_EQ(payload.at("data").at("title").as_string(), "Hallo");
    EXPECT_EQ(pushes[1].at("payload"), pushes[0].at("payload")) << "one message, one id";
    const std::string id(payload.at("id").as_string());
    // The id inside the payload is the same one the acknowledgement route accepts.
    EXPECT_EQ(as(account, "PUT", "/push/" + id + "/acknowledgement").status, 204);

    // A second service on a fresh database with environment "production". Its unauthenticated POST
    // gets 404 instead of 401, which shows the route is not registered at all.
    auto config = test_config(fresh_database_url(GetParam()));
    config.environment = "production";
    RunningService production(config);
    EXPECT_EQ(send(production.port(), HttpCall("POST", path, R"({"raw":{}})")).status, 404)
        << "a debugging aid only (without the route, no sign-in is asked for)";
}

// Each TEST_P above runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Devices,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

class ClientInfo : public AccountTest {};

// With no configuration file the reply is exactly the default groups, compared as parsed JSON so
// key order and whitespace don't matter.
TEST_P(ClientInfo, ServesTheSixConfigurationGroupsWithTheirDefaults) {
    auto reply =
        call("POST", "/client/info/config", R"({"id":"d","appVersion":"3.2.2","platform":"desktop"})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json(), boost::json::parse(R"({
        "payslipScan": {"payslipScanDisabled": false, "inhouseScanner": {"quality": 70, "maxEdgeWidth": 1920}},
        "addressSuggestion": {"debounceTimeInMS": 1500},
        "calculation": {"disabled": false},
        "companion": {"enabled": false, "enabledInChat": false, "chatDelay": 10},
        "plausibilityCheck": {"enabled": false, "delayResult": true},
        "server": {"discount": {"invite": {"enabled": true, "amountReferrer": 10, "amountInvitee": 10}}}})"));
    EXPECT_EQ(call("POST", "/client/info/config", "not json").status, 400);
}

// With no minimum configured even "0.0.1" gets "none". A numeric appVersion is refused with 400.
TEST_P(ClientInfo, NoUpdateIsForcedWithoutAConfiguredMinimum) {
    auto reply = call("POST", "/client/info/update", R"({"appVersion":"0.0.1"})");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().at("updateType"), "none");
    EXPECT_EQ(call("POST", "/client/info/update", R"({"appVersion":1})").status, 400);
}

// This suite is instantiated for SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, ClientInfo, ::testing::Values(store::Engine::sqlite), engine_param_name);

// The random id in the file name keeps tests that run at the same time from writing over each
// other's files.
std::string write_config(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("qv-client-config-" + auth::random_id() + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(ClientConfigFile, OverlaysTheDefaultsFieldByField) {
    auto config = account::load_client_config(write_config(
        R"({"companion": {"enabled": true}, "server": {"discount": {"invite": {"amountInvitee": 15, "description": "15 €"}}},
            "forcedUpdateBelow": "3.1"})"));
    // Only "enabled" was given; enabledInChat and chatDelay keep their defaults, so merging goes
    // key by key, not group by group.
    EXPECT_EQ(config.remote.at("companion"),
              boost::json::parse(R"({"enabled": true, "enabledInChat": false, "chatDelay": 10})"));
    // Inside nested objects too, unset keys keep their defaults, amountInvitee is replaced (10
    // becomes 15), and "description", which the defaults lack, is added.
    EXPECT_EQ(config.remote.at("server").at("discount").at("invite"),
              boost::json::parse(
                  R"({"enabled": true, "amountReferrer": 10, "amountInvitee": 15, "description": "15 €"})"));
    // Still six groups, so forcedUpdateBelow is read as a setting and not served as a remote
    // group.
    EXPECT_EQ(config.remote.size(), 6u);
    struct Case {
        std::string version;
        std::string type;
    };
    // With a minimum of "3.1", only versions below it are forced; "3.1" and "3.1.0" compare equal.
    // Empty or unparsable versions are never forced.
    for (const auto& c : std::vector<Case>{{"3.0.9", "forced"},
                                           {"2.10.0", "forced"},
                                           {"3.1", "none"},
                                           {"3.1.0", "none"},
                                           {"3.2.2", "none"},
                                           {"", "none"},
                                           {"banana", "none"}})
        EXPECT_EQ(config.update_type(c.version), c.type) << c.version;
}

TEST(ClientConfigFile, ServesAHomeTextOnlyWhenOneIsConfigured) {
    // Without a configured home text, the "options" group is left out entirely rather than sent
    // empty.
    EXPECT_FALSE(account::default_client_config().remote.contains("options"));
    // A plain string and an object of per-language strings are both passed through unchanged.
    for (const std::string home_text : {R"("Willkommen")", R"({"de": "Hallo", "en": "Hello"})"}) {
        auto config =
            account::load_client_config(write_config(R"({"options": {"homeText": )" + home_text + "}}"));
        EXPECT_EQ(config.remote.at("options"), boost::json::parse(R"({"homeText": )" + home_text + "}"));
    }
}

TEST(ClientConfigFile, RefusesFilesThatClientsCouldNotRead) {
    // Refused in turn: an unknown top-level key, a group that is not an object, a field of the
    // wrong type, an unparsable version, a non-object root, malformed JSON, a numeric home text, a
    // home-text value that is an array, and an unknown key under options.
    for (const std::string text :
         {R"({"unknownKey": {}})", R"({"calculation": true})", R"({"calculation": {"disabled": "no"}})",
          R"({"forcedUpdateBelow": "soon"})", "[1, 2]", "{", R"({"options": {"homeText": 3}})",
          R"({"options": {"homeText": {"de": ["a"]}}})", R"({"options": {"contentUrl": "x"}})"}) {
        EXPECT_THROW(account::load_client_config(write_config(text)), std::runtime_error) << text;
    }
    // A missing file is an error, but an empty path means no file and yields the defaults.
    EXPECT_THROW(account::load_client_config("/nonexistent/client.json"), std::runtime_error);
    EXPECT_EQ(account::load_client_config("").remote, account::default_client_config().remote);
}

}  // namespace
}  // namespace qv::test
