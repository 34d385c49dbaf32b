// The shipped place index of Germany (backend/data/places-de.tsv, built by backend/tools/places_data.py):
// state outlines, municipalities and postcodes with the places they serve, held in memory. It answers
// place search and geocoding down to postcode and place; streets are taken as typed, since no shipped
// data set lists them.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "places/place_source.hpp"

namespace qv::places {

struct GeoPoint {
    double lat = 0;
    double lng = 0;
};

struct Outline {  // one ring of a state's border
    std::string state;
    std::vector<GeoPoint> points;
    GeoPoint min, max;  // bounding box
};

struct Place {
    std::string id;
    std::string name;
    std::string folded_name;
    std::string state;
    GeoPoint position;
    std::vector<std::size_t> postcodes;  // indices into Gazetteer::postcodes()
};

struct Postcode {
    std::string zip;
    std::vector<std::string> places;  // names as the postal service uses them
    std::string state;
    GeoPoint position;  // mean of the places it serves
};

class Gazetteer final : public PlaceSource {
public:
    // Throws std::runtime_error naming the file and line of malformed data.
    static Gazetteer load(const std::filesystem::path& file);
    // backend/data/places-de.tsv of the source tree this build was configured from.
    static std::filesystem::path shipped_file();

    std::vector<Prediction> predictions(std::string_view input) const override;
    std::optional<Address> details(std::string_view id) const override;
    std::optional<Address> geocode(const Address& address) const override;

    const std::vector<Outline>& outlines() const { return outlines_; }
    const std::vector<Place>& places() const { return places_; }
    const std::vector<Postcode>& postcodes() const { return postcodes_; }
    // German name of a state code ("BY" → "Bayern"); empty for an unknown code.
    std::string state_name(std::string_view code) const;
    // The code of a state's German name; empty when it is no state's name.
    std::string state_code(std::string_view name) const;

private:
    struct Locality;  // a place or one place of a postcode, as a search result

    std::vector<Locality> localities(std::string_view text, std::size_t limit) const;
    std::vector<const Place*> places_named(std::string_view folded, std::size_t limit) const;
    const Postcode* postcode(std::string_view zip) const;
    std::optional<Locality> locality(std::string_view id) const;
    Address address_of(const Locality& locality) const;
    Prediction prediction(const Locality& locality) const;

    std::vector<std::pair<std::string, std::string>> states_;  // code, name
    std::vector<Outline> outlines_;
    std::vector<Place> places_;
    std::vector<Postcode> postcodes_;  // sorted by zip
    std::unordered_map<std::string, std::size_t> place_by_id_;
    // Every word start of every place name, sorted by the text from there on: a name search is a
    // range of this list, not a pass over all places.
    struct WordStart {
        std::uint32_t place;
        std::uint32_t offset;
    };
    std::vector<WordStart> word_starts_;
    std::string_view from(const WordStart& w) const {
        return std::string_view(places_[w.place].folded_name).substr(w.offset);
    }
};

}  // namespace qv::places
