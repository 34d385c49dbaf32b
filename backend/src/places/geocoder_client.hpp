// Place search through an external geocoding service that speaks the common open search/lookup API
// (`search?q=`, structured `search?street=&postalcode=&city=&country=`, `lookup?osm_ids=`, answers in
// "jsonv2" with address details). For deployments that need every street: set --geocoder-url.
#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "places/gazetteer.hpp"

namespace qv::places {

class GeocoderClient final : public PlaceSource {
public:
    // `states` turns the service's state names into the state codes of German addresses.
    GeocoderClient(std::string base_url, const Gazetteer& states);

    std::vector<Prediction> predictions(std::string_view input) const override;
    std::optional<Address> details(std::string_view id) const override;
    std::optional<Address> geocode(const Address& address) const override;

private:
    // GET base_url + path with the query fields escaped; throws SourceUnavailable.
    boost::json::array get(std::string_view path,
                           const std::vector<std::pair<std::string, std::string>>& query) const;
    Prediction prediction(const boost::json::object& result) const;
    Address address(const boost::json::object& result) const;

    std::string base_url_;
    const Gazetteer& states_;
};

}  // namespace qv::places
