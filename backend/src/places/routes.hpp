// The maps routes over a place source and the place index. Shared by module.cpp only.
#pragma once

#include <memory>

#include "http/router.hpp"
#include "places/gazetteer.hpp"

namespace qv::places {

struct PlacesContext {
    Gazetteer gazetteer;                  // outlines and places of the map picture, state names
    std::unique_ptr<PlaceSource> remote;  // the external geocoding service, when one is configured

    const PlaceSource& source() const {
        return remote ? *remote : static_cast<const PlaceSource&>(gazetteer);
    }
};

void add_routes(http::Router& router, const std::shared_ptr<const PlacesContext>& ctx);

}  // namespace qv::places
