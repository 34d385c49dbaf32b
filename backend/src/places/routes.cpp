// maps/place/predictions, maps/place/predictions/details, maps/place/geocode and maps/picture.
#include "places/routes.hpp"

#include <spdlog/spdlog.h>

#include <boost/json/array.hpp>
#include <charconv>
#include <cmath>

#include "http/body.hpp"
#include "http/errors.hpp"
#include "places/map_picture.hpp"

namespace qv::places {

namespace {

using http::Request;
using http::Response;
using Context = std::shared_ptr<const PlacesContext>;

// Longest place id accepted, in bytes, before any source sees it.
constexpr std::size_t max_id = 300;

// A parameter that is present but empty counts as given; callers check emptiness themselves where
// it matters.
std::string required_query(const Request& req, std::string_view name) {
    auto value = req.query_param(name);
    if (!value)
        throw http::bad_request(req.text("Der Parameter \"" + std::string(name) + "\" fehlt.",
                                         "The parameter \"" + std::string(name) + "\" is missing."));
    return *value;
}

// The whole text must parse as a finite number no larger than limit in magnitude: "52.52" passes,
// "91" for lat (limit 85), "12abc" and "inf" give 400.
double coordinate(const Request& req, std::string_view name, double limit) {
    const auto text = required_query(req, name);
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > limit)
        throw http::bad_request(req.text("Der Parameter \"" + std::string(name) + "\" ist keine Koordinate.",
                                         "The parameter \"" + std::string(name) + "\" is no coordinate."));
    return value;
}

// Runs a source call; a source that cannot answer becomes 503 (its reason goes to the log only).
template <class F>
auto asking(const Request& req, F f) {
    // Only SourceUnavailable becomes 503; any other exception passes through unchanged.
    try {
        return f();
    } catch (const SourceUnavailable& e) {
        spdlog::warn("{} place search failed: {}", req.request_id, e.what());
        throw http::service_unavailable(req.text("Die Adresssuche ist gerade nicht erreichbar.",
                                                 "The address search is unavailable at the moment."));
    }
}

Response predictions(const Request& req, const PlacesContext& ctx) {
    // The input goes through checked_query before any source sees it, as PlaceSource expects.
    const auto input = checked_query(req, required_query(req, "input"), "input");
    boost::json::array list;
    // The range-for keeps the vector returned by asking alive for the whole loop.
    for (const auto& p : asking(req, [&] { return ctx.source().predictions(input); }))
        list.push_back(boost::json::object{{"id", p.id},
                                           {"mainText", p.main_text},
                                           {"secondaryText", p.secondary_text},
                                           {"address", address_json(p.address)}});
    return Response::json(boost::json::object{{"predictions", std::move(list)}});
}

Response details(const Request& req, const PlacesContext& ctx) {
    const auto id = required_query(req, "id");
    // Only length and UTF-8 are checked here; an id that passes but names nothing comes back empty
    // from the source and becomes 404.
    if (id.empty() || id.size() > max_id || !http::is_valid_utf8(id))
        throw http::bad_request(req.text("Die Orts-ID ist ungültig.", "The place id is invalid."));
    auto address = asking(req, [&] { return ctx.source().details(id); });
    if (!address) throw http::not_found(req.text("Diesen Ort gibt es nicht.", "There is no such place."));
    return Response::json(boost::json::object{{"address", address_json(*address)}});
}

// "Not found" is an answer without `address`, so the client tells it from a failed request.
Response geocode(const Request& req, const PlacesContext& ctx) {
    const auto body = http::json_object_body(req);
    auto it = body.find("address");
    if (it == body.end() || !it->value().is_object())
        throw http::bad_request(req.text("Das Feld \"address\" fehlt oder ist kein Objekt.",
                                         "The field \"address\" is missing or not an object."));
    const auto given = address_from_json(req, it->value().as_object());
    // A street alone is refused: the lookup needs a postcode or a city to narrow it down.
    if (given.zip.empty() && given.city.empty())
        throw http::bad_request(
            req.text("Bitte gib eine Postleitzahl oder einen Ort an.", "Please give a postcode or a city."));
    auto found = asking(req, [&] { return ctx.source().geocode(given); });
    // Not found is a 200 answer with an empty object.
    if (!found) return Response::json(boost::json::object{});
    return Response::json(boost::json::object{{"address", address_json(*found)}});
}

Response picture(const Request& req, const PlacesContext& ctx) {
    // lat may lie within ±85 and lng within ±180, e.g. lat=52.52&lng=13.40.
    const GeoPoint centre{coordinate(req, "lat", 85), coordinate(req, "lng", 180)};
    const auto theme = required_query(req, "theme");
    if (theme != "dark" && theme != "light")
        throw http::bad_request(req.text("Das Farbschema muss \"dark\" oder \"light\" sein.",
                                         "The theme must be \"dark\" or \"light\"."));
    Response res;
    res.body = draw_map_picture(ctx.gazetteer, centre, theme == "dark" ? Theme::dark : Theme::light);
    res.headers.set("Content-Type", "image/png");
    // The picture depends only on centre and theme, so the client may keep it for a day.
    res.headers.set("Cache-Control", "private, max-age=86400");
    return res;
}

// The handler captures a copy of the shared_ptr, so the context, with its gazetteer and client,
// lives as long as any registered route.
template <class F>
http::Handler with(const Context& ctx, F f) {
    return [ctx, f](Request& req) { return f(req, *ctx); };
}

}  // namespace

void add_routes(http::Router& router, const Context& ctx) {
    using http::Access;
    using http::Cost;
    using http::Method;
    // The index answers from memory; an external service makes the handler wait.
    const auto lookup = ctx->remote ? Cost::may_wait : Cost::quick;
    router.add(Method::get, "maps/place/predictions", Access::user, with(ctx, predictions), lookup);
    router.add(Method::get, "maps/place/predictions/details", Access::user, with(ctx, details), lookup);
    router.add(Method::post, "maps/place/geocode", Access::user, with(ctx, geocode), lookup);
    router.add(Method::get, "maps/picture", Access::user, with(ctx, picture));
}

}  // namespace qv::places
