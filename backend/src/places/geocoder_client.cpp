/*
 * Serves place search, place details and geocoding from an external HTTP geocoding service and
 * turns its JSON results into the shared Address and Prediction types. Every call goes through
 * get, which builds the URL from base_url_, fixed format and language parameters and the escaped
 * query pairs. get fetches it with libcurl under a 5-second timeout and a 4 MiB body cap. It
 * throws SourceUnavailable on a transport error, a status other than 200 or a body that is not a
 * JSON array. address maps one result and uses the gazetteer to turn German state names into
 * codes, prediction builds the id and display texts, and predictions keeps only results whose id
 * passes object_id, so each id it returns is one that details accepts.
 */
#include "places/geocoder_client.hpp"

#include <curl/curl.h>

#include <boost/json/parse.hpp>
#include <charconv>
#include <memory>
#include <mutex>

namespace qv::places {

namespace {

// CURLOPT_TIMEOUT_MS bounds the whole transfer, connecting included, so a slow service becomes
// SourceUnavailable after 5 seconds.
constexpr long timeout_ms = 5000;

// libcurl write callback that appends each received chunk to the std::string given as
// CURLOPT_WRITEDATA; returning fewer bytes than offered makes curl_easy_perform fail, which get
// reports as SourceUnavailable.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    // The cap is 4 × 1024 × 1024 = 4194304 bytes; a chunk that would push the body past it is
    // refused as a whole.
    if (body->size() + size * count > 4 * 1024 * 1024) return 0;  // more than any answer needs: stop
    body->append(data, size * count);
    return size * count;
}

// A missing key and a non-string value both give an empty string, so callers cannot tell absent
// from empty; first_text relies on this to skip both.
std::string text(const boost::json::object& obj, std::string_view key) {
    auto it = obj.find(key);
    return it != obj.end() && it->value().is_string() ? std::string(it->value().as_string()) : std::string();
}

// Keys are tried in the order given, so the list order is the preference: a result with both
// "road" and "footway" yields the road.
std::string first_text(const boost::json::object& obj, std::initializer_list<std::string_view> keys) {
    for (auto key : keys)
        if (auto value = text(obj, key); !value.empty()) return value;
    return {};
}

// The service sends coordinates as JSON strings; from_chars must consume the whole text, so "52.5"
// parses while "52.5x" or "" gives nullopt.
std::optional<double> coordinate(const boost::json::object& obj, std::string_view key) {
    const auto value = text(obj, key);
    double out = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
    return out;
}

// "N123", "W45", "R6": the kind and number of a map object, as the lookup call takes them.
bool object_id(std::string_view id) {
    // Accepts N, W or R followed by 1 to 19 digits: "N123" passes, "N", "n12" and "N12a" fail.
    return id.size() >= 2 && id.size() <= 20 && (id[0] == 'N' || id[0] == 'W' || id[0] == 'R') &&
           id.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

}  // namespace

GeocoderClient::GeocoderClient(std::string base_url, const Gazetteer& states)
    : base_url_(std::move(base_url)), states_(states) {
    // curl_global_init must run before any easy handle is used and must not run concurrently with
    // other libcurl calls; the function-static once_flag makes it run once per process, however
    // many clients are built.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

boost::json::array GeocoderClient::get(std::string_view path,
                                       const std::vector<std::pair<std::string, std::string>>& query) const {
    // Each call gets its own easy handle, which the unique_ptr frees on every path, throws
    // included, so calls on one client share no libcurl state.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw SourceUnavailable("cannot start the HTTP client");
    // The fixed parameters ask for the jsonv2 format, address details and German names; the
    // caller's pairs follow as "&key=value".
    std::string url = base_url_ + std::string(path) + "?format=jsonv2&addressdetails=1&accept-language=de";
    for (const auto& [key, value] : query) {
        // Only values are escaped; the keys are literals from this file.
        std::unique_ptr<char, decltype(&curl_free)> escaped(
            curl_easy_escape(curl.get(), value.data(), static_cast<int>(value.size())), &curl_free);
        url += "&" + key + "=" + escaped.get();
    }
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Limits the transfer to http and https URLs.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeout, which matters when requests run outside
    // the main thread.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Quorvanta back end");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    long status = 0;
    // Covers connection failures, the timeout and the abort from collect's size cap alike.
    if (const auto rc = curl_easy_perform(curl.get()); rc != CURLE_OK)
        throw SourceUnavailable(std::string("geocoding service: ") + curl_easy_strerror(rc));
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, since CURLOPT_FOLLOWLOCATION is left off, so a 3xx answer also
    // fails here.
    if (status != 200) throw SourceUnavailable("geocoding service answered " + std::to_string(status));
    boost::system::error_code ec;
    auto json = boost::json::parse(body, ec);
    // Search and lookup both answer with a JSON array; an object, for example an error reply,
    // counts as no answer.
    if (ec || !json.is_array()) throw SourceUnavailable("geocoding service answered no result list");
    return std::move(json.as_array());
}

// A result without an "address" object maps to the empty static object, so every text field comes
// out empty instead of failing.
Address GeocoderClient::address(const boost::json::object& result) const {
    Address a;
    auto it = result.find("address");
    static const boost::json::object none;
    const auto& parts = it != result.end() && it->value().is_object() ? it->value().as_object() : none;
    a.street = first_text(parts, {"road", "pedestrian", "footway", "square"});
    std::tie(a.number, a.number_addition) = split_house_number(text(parts, "house_number"));
    a.zip = text(parts, "postcode");
    a.city = first_text(parts, {"city", "town", "village", "municipality", "hamlet", "suburb"});
    a.country_long = text(parts, "country");
    // The two-letter country code is upper-cased, "de" → "DE".
    for (char c : text(parts, "country_code"))
        a.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    a.state = text(parts, "state");
    if (a.german()) {
        // A state name the gazetteer does not know stays as the service wrote it.
        if (auto code = states_.state_code(a.state); !code.empty()) a.state = code;
        a.country_long = std::string(germany_long);
    }
    a.latitude = coordinate(result, "lat");
    a.longitude = coordinate(result, "lon");
    // Coordinates come as a pair or not at all: if only one of them parses, both are dropped.
    if (!a.latitude || !a.longitude) a.latitude.reset(), a.longitude.reset();
    return a;
}

// The id is the upper-cased first letter of osm_type plus osm_id, e.g. "way" and 45 → "W45".
// Without an integer osm_id it is a bare letter, which object_id rejects.
Prediction GeocoderClient::prediction(const boost::json::object& result) const {
    const auto kind = text(result, "osm_type");
    std::string id =
        kind.empty() ? ""
                     : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0]))));
    if (auto it = result.find("osm_id"); it != result.end() && it->value().is_int64())
        id += std::to_string(it->value().as_int64());
    auto a = address(result);
    // Main text is the street with its number, otherwise the city; secondary is "zip city,
    // country". E.g. street "Hauptstraße", number "12", addition "a", zip "10115", city "Berlin" →
    // "Hauptstraße 12a" and "10115 Berlin, " followed by the country.
    std::string main = a.street.empty() ? a.city : a.street;
    if (!a.street.empty() && !a.number.empty()) main += " " + a.number + a.number_addition;
    std::string secondary = a.zip.empty() ? a.city : a.zip + " " + a.city;
    if (!a.country_long.empty()) secondary += (secondary.empty() ? "" : ", ") + a.country_long;
    // A result with neither street nor city falls back to the service's full display name.
    if (main.empty()) main = text(result, "display_name");
    return {id, main, secondary, std::move(a)};
}

// The search is restricted to Germany and asks for max_predictions results; the id filter can
// leave fewer.
std::vector<Prediction> GeocoderClient::predictions(std::string_view input) const {
    std::vector<Prediction> out;
    for (const auto& result :
         get("/search",
             {{"countrycodes", "de"}, {"limit", std::to_string(max_predictions)}, {"q", std::string(input)}}))
        if (result.is_object()) {
            auto p = prediction(result.as_object());
            if (object_id(p.id)) out.push_back(std::move(p));
        }
    return out;
}

std::optional<Address> GeocoderClient::details(std::string_view id) const {
    // Malformed ids never reach the service and give the same empty answer as an unknown one.
    if (!object_id(id)) return std::nullopt;
    for (const auto& result : get("/lookup", {{"osm_ids", std::string(id)}}))
        if (result.is_object()) return address(result.as_object());
    return std::nullopt;
}

// A structured search for one result. The house number goes in front of the street ("12a
// Hauptstraße"), empty fields are left out, and the country defaults to germany_long.
std::optional<Address> GeocoderClient::geocode(const Address& given) const {
    std::vector<std::pair<std::string, std::string>> query{{"limit", "1"}};
    auto street =
        given.number.empty() ? given.street : given.number + given.number_addition + " " + given.street;
    if (!street.empty()) query.emplace_back("street", street);
    if (!given.zip.empty()) query.emplace_back("postalcode", given.zip);
    if (!given.city.empty()) query.emplace_back("city", given.city);
    query.emplace_back("country",
                       given.country_long.empty() ? std::string(germany_long) : given.country_long);
    for (const auto& result : get("/search", query))
        if (result.is_object()) return address(result.as_object());
    return std::nullopt;
}

}  // namespace qv::places
