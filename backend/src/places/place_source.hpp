// Where place search, place details and geocoding come from: the shipped place index (gazetteer.hpp)
// or an external geocoding service (geocoder_client.hpp). The routes see only this interface.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "places/address.hpp"

namespace qv::places {

struct Prediction {
    std::string id;  // opaque to the client; `details` turns it into the address
    std::string main_text;
    std::string secondary_text;
    Address address;
};

// The source could not answer (an external service failed or timed out).
class SourceUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlaceSource {
public:
    virtual ~PlaceSource() = default;
    // Suggestions for a typed text (already through `checked_query`), best first, at most five.
    virtual std::vector<Prediction> predictions(std::string_view input) const = 0;
    // The address of a prediction's id; empty when the id names nothing.
    virtual std::optional<Address> details(std::string_view id) const = 0;
    // The address completed with what the source knows (postcode, city, state, country code,
    // coordinates); empty when it cannot be found.
    virtual std::optional<Address> geocode(const Address& address) const = 0;
};

inline constexpr std::size_t max_predictions = 5;

}  // namespace qv::places
