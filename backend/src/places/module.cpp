/*
 * Sets up place search when the service starts. It loads the place index from the configured file
 * or the shipped one and adds an external geocoding client when a URL is configured. It then logs
 * the index size and registers the routes with one shared context.
 */
#include "places/module.hpp"

#include <spdlog/spdlog.h>

#include "places/geocoder_client.hpp"
#include "places/routes.hpp"

namespace qv::places {

Module places_module() {
    return {"places", {}, [](http::Router& router, ServiceContext& service) {
                const auto& config = service.config;
                // An empty places_data_path means the file shipped with the source tree.
                const auto file = config.places_data_path.empty()
                                      ? Gazetteer::shipped_file()
                                      : std::filesystem::path(config.places_data_path);
                // load throws on malformed data and nothing here catches it.
                auto ctx = std::make_shared<PlacesContext>(PlacesContext{Gazetteer::load(file), nullptr});
                if (!config.geocoder_url.empty())
                    ctx->remote = std::make_unique<GeocoderClient>(config.geocoder_url, ctx->gazetteer);
                spdlog::info("places: {} postcodes, {} places{}", ctx->gazetteer.postcodes().size(),
                             ctx->gazetteer.places().size(),
                             ctx->remote ? ", search through the configured geocoding service" : "");
                add_routes(router, ctx);
            }};
}

}  // namespace qv::places
