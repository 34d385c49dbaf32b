/*
 * Serves one stored help document per GET request, by topic and language, with errors as HTTP
 * responses.
 */
#include "help/routes.hpp"

#include "http/errors.hpp"

namespace qv::help {

namespace {

constexpr std::string_view suffix = ".json";

http::Response document(const http::Request& req, const HelpLibrary& library) {
    const auto& file = req.param("file");
    // The name only selects a document loaded at start; it never becomes a path.
    const bool named = file.size() > suffix.size() && file.ends_with(suffix);
    const auto topic = std::string_view(file).substr(0, named ? file.size() - suffix.size() : 0);
    if (!named || !is_topic_name(topic))
        throw http::bad_request(
            req.text("Der Name des Hilfethemas ist ungültig.", "The help topic name is invalid."));
    // Without a lang parameter the German document is served.
    const auto language = req.query_param("lang").value_or("de");
    if (language != "de" && language != "en")
        throw http::bad_request(
            req.text("Die Sprache muss \"de\" oder \"en\" sein.", "The language must be \"de\" or \"en\"."));
    const auto* found = library.find(language, topic);
    if (!found)
        throw http::not_found(req.text("Dieses Hilfethema gibt es nicht.", "There is no such help topic."));
    auto res = http::Response::json(*found);
    // The documents change only with a new release of the service.
    res.headers.set("Cache-Control", "public, max-age=600");
    return res;
}

}  // namespace

void add_routes(http::Router& router, const std::shared_ptr<const HelpLibrary>& library) {
    // The lambda holds its own shared pointer, so the library lives as long as the route.
    router.add(
        http::Method::get, "content/{file}", http::Access::open,
        [library](http::Request& req) { return document(req, *library); }, http::Cost::quick);
}

}  // namespace qv::help
