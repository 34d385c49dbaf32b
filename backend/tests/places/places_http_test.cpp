/*
 * Drives the maps endpoints of a running service over HTTP: predictions, prediction details,
 * geocoding and the map picture. Each test starts the service on a fresh SQLite database and signs
 * in an anonymous user, whose bearer token goes on every call. Places uses the built-in index.
 * PlacesWithGeocoder points the service at FakeGeocoder, a loopback server that answers from a
 * fixed JSON result and records each request target so tests can check what the service forwarded.
 */
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/json/serialize.hpp>
#include <mutex>

#include "picture_decoder.hpp"
#include "test_support.hpp"

namespace qv::test {
namespace {

// A signed-in anonymous user of the running service.
std::string anonymous_token(unsigned short port) {
    // Creating a user with a device and an oauth block returns credentials, and the access token
    // becomes the Authorization header value.
    auto reply =
        send(port, HttpCall("POST", "/user",
                            R"({"device":{"id":"device-a","name":"Browser","type":"desktop"},)"
                            R"("oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj","scope":"offline owner"}})",
                            {{"Content-Type", "application/json"}}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return "Bearer " + std::string(reply.json().at("credentials").at("access_token").as_string());
}

class Places : public ::testing::Test {
protected:
    // An empty geocoder URL leaves the service on its built-in index. The derived fixture passes
    // the fake's URL instead.
    explicit Places(std::string geocoder_url = {}) {
        auto config = test_config(fresh_database_url(store::Engine::sqlite));
        config.geocoder_url = std::move(geocoder_url);
        running_ = std::make_unique<RunningService>(config);
        token_ = anonymous_token(running_->port());
    }

    HttpReply call(const std::string& method, const std::string& target, const std::string& body = {}) {
        std::vector<std::pair<std::string, std::string>> headers{{"Authorization", token_}};
        // Content-Type is sent only when there is a body.
        if (!body.empty()) headers.emplace_back("Content-Type", "application/json");
        return send(running_->port(), HttpCall(method, target, body, headers));
    }

    std::unique_ptr<RunningService> running_;
    std::string token_;
};

TEST_F(Places, PredictionsDetailsAndGeocodeRoundTrip) {
    // Inputs are written already percent-encoded because they go straight into the query string.
    for (const auto* input : {"Hauptstra%C3%9Fe%205%2C%20Berlin", "10115", "G%C3%B6rlitz"}) {
        auto reply = call("GET", std::string("/maps/place/predictions?input=") + input);
        ASSERT_EQ(reply.status, 200) << reply.body;
        const auto json = reply.json();
        const auto& list = json.at("predictions").as_array();
        ASSERT_FALSE(list.empty()) << input;
        for (const auto& p : list) {
            EXPECT_TRUE(p.at("mainText").is_string() && p.at("secondaryText").is_string());
            auto details = call("GET", "/maps/place/predictions/details?id=" +
                                           url_encode(std::string(p.at("id").as_string())));
            ASSERT_EQ(details.status, 200) << details.body;
            EXPECT_EQ(details.json().at("address"), p.at("address"));

            // The chosen address geocodes to itself.
            auto geocoded = call("POST", "/maps/place/geocode",
                                 boost::json::serialize(boost::json::object{{"address", p.at("address")}}));
            ASSERT_EQ(geocoded.status, 200) << geocoded.body;
            EXPECT_EQ(geocoded.json().at("address").at("city"), p.at("address").at("city"));
            EXPECT_EQ(geocoded.json().at("address").at("state"), p.at("address").at("state"));
        }
    }
    auto first = call("GET", "/maps/place/predictions?input=Hauptstra%C3%9Fe%205%2C%20Berlin").json();
    EXPECT_EQ(first.at("predictions").at(0).at("mainText"), "Hauptstraße 5");
    EXPECT_EQ(first.at("predictions").at(0).at("address").at("street"), "Hauptstraße");
}

TEST_F(Places, APostcodeAloneGeocodesToItsCityAndNotFoundHasNoAddress) {
    auto reply =
        call("POST", "/maps/place/geocode", R"({"address":{"countryLong":"Deutschland","zip":"80331"}})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json().at("address").at("city"), "München");
    EXPECT_EQ(reply.json().at("address").at("state"), "BY");

    reply = call("POST", "/maps/place/geocode", R"({"address":{"zip":"10115","city":"Hamburg"}})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    // A postcode and city that disagree give 200 with no address key, not an error status.
    EXPECT_FALSE(reply.json().as_object().contains("address"));
}

TEST_F(Places, ThePictureIsAPngOfTheRequestedTheme) {
    std::optional<std::uint32_t> land[2];
    int i = 0;
    for (const auto* theme : {"light", "dark"}) {
        auto reply = call("GET", std::string("/maps/picture?lat=52.52&lng=13.40&theme=") + theme);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.headers["content-type"], "image/png");
        auto picture = decode_png(reply.body);
        ASSERT_TRUE(picture);
        // Records the dominant colour of each theme as a packed integer, so the light theme's
        // value must be the larger of the two.
        land[i++] = picture->dominant();
    }
    EXPECT_NE(land[0], land[1]);
    EXPECT_GT(*land[0], *land[1]) << "the light theme is the brighter one";
}

// Malformed or hostile input gets a clear 4xx with a message; nothing needs a token less.
TEST_F(Places, BadInputIsRefusedClearly) {
    struct Case {
        std::string method, target, body;
        int status;
    };
    // Missing, empty, blank or 201-character input, scripts the index does not hold, a NUL byte
    // and an invalid UTF-8 byte all get 400. An odd but well-formed id gets 404, and a quoted city
    // is plain text to look up, so it gets 200. 2 << 20 pads the body to 2097152 bytes, which gets
    // 413.
    const std::vector<Case> cases = {
        {"GET", "/maps/place/predictions", "", 400},
        {"GET", "/maps/place/predictions?input=", "", 400},
        {"GET", "/maps/place/predictions?input=%20%20", "", 400},
        {"GET", "/maps/place/predictions?input=" + std::string(201, 'a'), "", 400},
        {"GET", "/maps/place/predictions?input=%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0", "", 400},  // Cyrillic
        {"GET", "/maps/place/predictions?input=%E6%9D%B1%E4%BA%AC", "", 400},                    // Han
        {"GET", "/maps/place/predictions?input=Berlin%00", "", 400},
        {"GET", "/maps/place/predictions?input=Ber%FFlin", "", 400},
        {"GET", "/maps/place/predictions/details", "", 400},
        {"GET", "/maps/place/predictions/details?id=" + std::string(301, 'z'), "", 400},
        {"GET", "/maps/place/predictions/details?id=z%3A10115%3A0%27%3B%20DROP%20TABLE%20users%3B--", "",
         404},
        {"POST", "/maps/place/geocode", "{", 400},
        {"POST", "/maps/place/geocode", "[]", 400},
        {"POST", "/maps/place/geocode", R"({"address":"10115 Berlin"})", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"zip":10115}})", 400},
        {"POST", "/maps/place/geocode", R"({"address":{}})", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"city":"a\nb"}})", 400},
        {"POST", "/maps/place/geocode", "{\"address\":{\"city\":\"B\xfflin\"}}", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"city":")" + std::string(201, 'a') + "\"}}", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"zip":"10115","latitude":"north"}})", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"zip":"10115","latitude":95}})", 400},
        {"POST", "/maps/place/geocode", R"({"address":{"city":"x' OR '1'='1"}})", 200},
        {"POST", "/maps/place/geocode",
         R"({"address":{"zip":"1"},"pad":")" + std::string(2 << 20, 'a') + "\"}", 413},
        {"GET", "/maps/picture?lat=52&lng=13", "", 400},
        {"GET", "/maps/picture?lat=52&lng=13&theme=blue", "", 400},
        {"GET", "/maps/picture?lat=north&lng=13&theme=dark", "", 400},
        {"GET", "/maps/picture?lat=91&lng=13&theme=dark", "", 400},
        {"GET", "/maps/picture?lat=nan&lng=13&theme=dark", "", 400},
        {"GET", "/maps/picture?lng=13&theme=dark", "", 400},
    };
    for (const auto& c : cases) {
        auto reply = call(c.method, c.target, c.body);
        EXPECT_EQ(reply.status, c.status)
            << c.method << " " << c.target.substr(0, 120) << " " << c.body.substr(0, 80);
        // A 413 answer is not checked for a JSON error message.
        if (c.status >= 400 && c.status != 413) {
            EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << c.target.substr(0, 120);
        }
    }
    // Without the Authorization header, both endpoints answer 401.
    for (const auto* target :
         {"/maps/place/predictions?input=Berlin", "/maps/picture?lat=52&lng=13&theme=dark"})
        EXPECT_EQ(send(running_->port(), HttpCall("GET", target)).status, 401) << target;
}

// A stand-in for an external geocoding service: answers the search and lookup calls from a table and
// remembers what it was asked.
class FakeGeocoder {
public:
    // Binding to port 0 lets the system pick a free loopback port, which url reads back.
    FakeGeocoder() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeGeocoder() {
        // accept blocks, so the destructor sets the flag and then connects once itself. serve
        // wakes, sees stopping_ and returns.
        stopping_ = true;
        boost::system::error_code ec;
        boost::asio::ip::tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ec);
        thread_.join();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port());
    }
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    // Every search and lookup gets this single result unless the target asks for a failure or for
    // Atlantis.
    static constexpr const char* result =
        R"([{"osm_type":"way","osm_id":4242,"lat":"52.5170","lon":"13.3889",)"
        R"("address":{"road":"Unter den Linden","house_number":"77","postcode":"10117",)"
        R"("city":"Berlin","state":"Berlin","country":"Deutschland","country_code":"de"}}])";
    void serve() {
        while (!stopping_) {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec || stopping_) return;
            boost::asio::streambuf buffer;
            boost::asio::read_until(socket, buffer, "\r\n\r\n", ec);
            std::string head(boost::asio::buffers_begin(buffer.data()),
                             boost::asio::buffers_end(buffer.data()));
            // Assumes a four-character "GET " prefix, so the target runs from offset 4 to the next
            // space: "GET /x?q=a HTTP/1.1" yields "/x?q=a".
            const auto target = head.substr(4, head.find(' ', 4) - 4);
            {
                std::lock_guard lock(mutex_);
                targets_.push_back(target);
            }
            std::string status = "200 OK", body = result;
            // A target containing fail gets a 500, and one containing Atlantis gets an empty list.
            if (target.find("fail") != std::string::npos)
                status = "500 Internal Server Error", body = "oops";
            else if (target.find("Atlantis") != std::string::npos)
                body = "[]";
            const auto answer =
                "HTTP/1.1 " + status +
                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body;
            // Content-Length and Connection: close mark where the answer ends, and the socket
            // closes when it leaves scope at the end of the loop pass.
            boost::asio::write(socket, boost::asio::buffer(answer), ec);
        }
    }

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> targets_;
};

class PlacesWithGeocoder : public Places {
protected:
    PlacesWithGeocoder() : Places(geocoder_.url()) {}
    // The fake is static, so one instance serves the whole suite. It starts during static
    // initialisation, before any test runs.
    static FakeGeocoder geocoder_;
};
FakeGeocoder PlacesWithGeocoder::geocoder_;

TEST_F(PlacesWithGeocoder, TheServiceAnswersInTheRecordsOfTheClient) {
    auto reply = call("GET", "/maps/place/predictions?input=Unter%20den%20Linden%2077");
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto json = reply.json();
    const auto& p = json.at("predictions").at(0);
    // The expected id combines the fake result's way type with its id 4242.
    EXPECT_EQ(p.at("id"), "W4242");
    EXPECT_EQ(p.at("mainText"), "Unter den Linden 77");
    EXPECT_EQ(p.at("secondaryText"), "10117 Berlin, Deutschland");
    // State and country come back as codes, BE and DE, although the fake sends the state name and
    // a lower-case country code.
    EXPECT_EQ(p.at("address").at("state"), "BE");
    EXPECT_EQ(p.at("address").at("country"), "DE");
    EXPECT_EQ(p.at("address").at("latitude").as_double(), 52.517);
    // The typed input is forwarded as the q parameter, percent-encoded.
    EXPECT_NE(geocoder_.targets().back().find("q=Unter%20den%20Linden%2077"), std::string::npos);

    reply = call("GET", "/maps/place/predictions/details?id=W4242");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json().at("address"), p.at("address"));
    EXPECT_NE(geocoder_.targets().back().find("/lookup?"), std::string::npos);
    // An id holding an encoded & and q= must not become a second query parameter, so it is refused
    // with 404.
    EXPECT_EQ(call("GET", "/maps/place/predictions/details?id=W4242%26q%3Dx").status, 404)
        << "no query smuggled";

    reply = call("POST", "/maps/place/geocode",
                 R"({"address":{"street":"Unter den Linden","number":"77","zip":"10117"}})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json().at("address").at("city"), "Berlin");
    // The structured address is forwarded as a street parameter, number first and then the street
    // name.
    EXPECT_NE(geocoder_.targets().back().find("street=77%20Unter%20den%20Linden"), std::string::npos);
    reply = call("POST", "/maps/place/geocode", R"({"address":{"city":"Atlantis"}})");
    // An empty result list from the geocoder gives 200 without an address.
    ASSERT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.json().as_object().contains("address"));
}

TEST_F(PlacesWithGeocoder, AFailingServiceIsUnavailableNotAnEmptyAnswer) {
    auto reply = call("GET", "/maps/place/predictions?input=fail");
    // A 500 from the geocoder becomes 503, not an empty prediction list.
    EXPECT_EQ(reply.status, 503);
    EXPECT_TRUE(reply.json().at("error").at("message").is_string());
}

}  // namespace
}  // namespace qv::test
