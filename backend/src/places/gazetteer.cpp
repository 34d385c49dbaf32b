/*
 * Loads a tab-separated index of German states, region outlines, municipalities and postcodes, and
 * serves address autocomplete and geocoding from memory. load links each place name of a postcode
 * to the nearest namesake municipality, or else to a locality shared by nearby postcodes. It then
 * sorts every word start of the folded names so prefix searches can binary-search. predictions
 * splits the input into an optional street and a place text, localities finds places by postcode,
 * postcode prefix or name, and each prediction id encodes what details needs to rebuild the
 * Address. No shown method changes the index after load.
 */
#include "places/gazetteer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <tuple>

namespace qv::places {

namespace {

// Distances in km, compared in load with distance_km between a place and a postcode's position.
constexpr double municipality_reach_km = 40;  // a postcode's place lies within this of its namesake
constexpr double locality_merge_km = 15;      // one place named by neighbouring postcodes

// Empty parts are kept: "a  b" gives "a", "", "b", and "" gives one empty part. Callers erase
// empties where they matter.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The whole text must parse, so "12.5x" fails.
bool number(std::string_view text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 1 to 4 digits, then at most two letters: "5", "12a", "7B".
bool house_number(std::string_view token) {
    std::size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
    if (digits == 0 || digits > 4 || token.size() - digits > 2) return false;
    return std::all_of(token.begin() + digits, token.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Flat-earth approximation: degrees become km, with longitude scaled by the cosine of the mean
// latitude. One degree of latitude is 110.57 km.
double distance_km(GeoPoint a, GeoPoint b) {
    const double x = (a.lng - b.lng) * std::cos((a.lat + b.lat) / 2 * M_PI / 180) * 111.32;
    const double y = (a.lat - b.lat) * 110.57;
    return std::hypot(x, y);
}

std::string join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (auto i = from; i < to; ++i) out += (out.empty() ? "" : " ") + std::string(words[i]);
    return out;
}

struct Street {
    std::string name;
    std::string number;  // as typed, with its addition: "5a"
};

std::string street_line(const Street& street) {
    return street.number.empty() ? street.name : street.name + " " + street.number;
}

// "Hauptstraße 5a" → name and number; "Unter den Linden" → name only.
Street street_of(std::string_view text) {
    auto words = split(trim(text), ' ');
    words.erase(std::remove(words.begin(), words.end(), std::string_view{}), words.end());
    if (words.size() > 1 && house_number(words.back()))
        return {join(words, 0, words.size() - 1), std::string(words.back())};
    if (words.size() > 2 && words.back().size() == 1 && house_number(words[words.size() - 2]))
        return {join(words, 0, words.size() - 2),
                std::string(words[words.size() - 2]) + std::string(words.back())};
    return {join(words, 0, words.size()), {}};
}

}  // namespace

struct Gazetteer::Locality {
    std::string id;   // "z:<zip>:<k>" (the k-th place of a postcode), or the id of a Place
    std::string zip;  // empty when a place has several postcodes
    std::string city;
    std::string state;
    GeoPoint position;
    bool postcode_first = false;  // found by its postcode: shown as "10115 Berlin"
};

std::filesystem::path Gazetteer::shipped_file() {
    return QV_PLACES_DATA;
}

// Record types by first field: S code and name; R name and blank-separated "lng,lat" pairs; M id,
// name, state, lat, lng; Z zip, lat, lng, state and ';'-separated place names. Any other line
// throws with its line number.
Gazetteer Gazetteer::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the place index " + file.string());
    Gazetteer g;
    std::string line;
    std::size_t line_number = 0;
    auto malformed = [&] {
        return std::runtime_error(file.string() + ":" + std::to_string(line_number) + ": malformed line");
    };
    auto point = [&](std::string_view lat, std::string_view lng) {
        GeoPoint p;
        if (!number(lat, p.lat) || !number(lng, p.lng) || std::abs(p.lat) > 90 || std::abs(p.lng) > 180)
            throw malformed();
        return p;
    };
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line, '\t');
        if (f[0] == "S" && f.size() == 3) {
            g.states_.emplace_back(f[1], f[2]);
        } else if (f[0] == "R" && f.size() == 3) {
            // min starts at the largest and max at the smallest coordinates, so the first point
            // sets both.
            Outline outline{std::string(f[1]), {}, {90, 180}, {-90, -180}};
            for (auto pair : split(f[2], ' ')) {
                auto xy = split(pair, ',');
                if (xy.size() != 2) throw malformed();
                auto p = point(xy[1], xy[0]);
                outline.points.push_back(p);
                outline.min = {std::min(outline.min.lat, p.lat), std::min(outline.min.lng, p.lng)};
                outline.max = {std::max(outline.max.lat, p.lat), std::max(outline.max.lng, p.lng)};
            }
            g.outlines_.push_back(std::move(outline));
        } else if (f[0] == "M" && f.size() == 6) {
            g.places_.push_back({"m:" + std::string(f[1]),
                                 std::string(f[2]),
                                 fold(f[2]),
                                 std::string(f[3]),
                                 point(f[4], f[5]),
                                 {}});
        } else if (f[0] == "Z" && f.size() == 6 && f[1].size() == 5 && all_digits(f[1])) {
            Postcode postcode{std::string(f[1]), {}, std::string(f[4]), point(f[2], f[3])};
            for (auto name : split(f[5], ';')) postcode.places.emplace_back(name);
            g.postcodes_.push_back(std::move(postcode));
        } else {
            throw malformed();
        }
    }
    // The index must have exactly 16 states and at least one postcode and one outline.
    if (g.states_.size() != 16 || g.postcodes_.empty() || g.outlines_.empty())
        throw std::runtime_error(file.string() + ": the place index is incomplete");
    // Sorting by zip lets postcode() and the prefix search in localities use lower_bound.
    std::sort(g.postcodes_.begin(), g.postcodes_.end(), [](auto& a, auto& b) { return a.zip < b.zip; });

    // Every place a postcode names joins its nearest namesake municipality; names without one (parts
    // of a municipality, mostly) become places of their own, shared by neighbouring postcodes.
    std::unordered_map<std::string, std::vector<std::size_t>> by_name;
    // Maps folded names to indexes in places_. Localities created below are added too, so later
    // postcodes can join them.
    for (std::size_t i = 0; i < g.places_.size(); ++i) by_name[g.places_[i].folded_name].push_back(i);
    for (std::size_t pc = 0; pc < g.postcodes_.size(); ++pc) {
        const auto& postcode = g.postcodes_[pc];
        for (std::size_t k = 0; k < postcode.places.size(); ++k) {
            auto& namesakes = by_name[fold(postcode.places[k])];
            // places_.size() marks "none found". A municipality counts within 40 km, and a
            // locality created earlier counts within 15 km; the nearest qualifying place wins.
            std::size_t nearest = g.places_.size();
            double best = 0;
            for (auto i : namesakes) {
                const bool municipality = g.places_[i].id[0] == 'm';
                const double d = distance_km(g.places_[i].position, postcode.position);
                if (d <= (municipality ? municipality_reach_km : locality_merge_km) &&
                    (nearest == g.places_.size() || d < best))
                    nearest = i, best = d;
            }
            // Without a namesake, a locality "l:<zip>:<k>" is appended. Its index equals the old
            // size, which `nearest` still holds, so the code below links it. A second postcode 3
            // km away naming the same place then joins it instead of creating another.
            if (nearest == g.places_.size()) {
                namesakes.push_back(g.places_.size());
                g.places_.push_back({"l:" + postcode.zip + ":" + std::to_string(k),
                                     postcode.places[k],
                                     fold(postcode.places[k]),
                                     postcode.state,
                                     postcode.position,
                                     {}});
            }
            auto& zips = g.places_[nearest].postcodes;
            // A postcode is recorded once per place, even if it lists the name twice.
            if (std::find(zips.begin(), zips.end(), pc) == zips.end()) zips.push_back(pc);
        }
    }
    for (std::size_t i = 0; i < g.places_.size(); ++i) {
        g.place_by_id_.emplace(g.places_[i].id, i);
        const auto& name = g.places_[i].folded_name;
        // Offsets 0 and each position after a blank: "bad homburg" gives 0 and 4. The break is
        // needed because npos + 1 wraps to 0.
        for (std::size_t at = 0; at < name.size(); at = name.find(' ', at) + 1) {
            g.word_starts_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(at)});
            if (name.find(' ', at) == std::string::npos) break;
        }
    }
    // Sorted by from(), the key places_named passes to lower_bound.
    std::sort(g.word_starts_.begin(), g.word_starts_.end(),
              [&](const WordStart& a, const WordStart& b) { return g.from(a) < g.from(b); });
    return g;
}

std::string Gazetteer::state_name(std::string_view code) const {
    for (const auto& [c, name] : states_)
        if (c == code) return name;
    return {};
}

// Names are compared folded, so case and accents do not matter; an unknown name gives "".
std::string Gazetteer::state_code(std::string_view name) const {
    for (const auto& [code, n] : states_)
        if (fold(n) == fold(name)) return code;
    return {};
}

// Binary search on the sorted postcodes; nullptr when the zip is absent.
const Postcode* Gazetteer::postcode(std::string_view zip) const {
    auto it = std::lower_bound(postcodes_.begin(), postcodes_.end(), zip,
                               [](const Postcode& p, std::string_view z) { return p.zip < z; });
    return it != postcodes_.end() && it->zip == zip ? &*it : nullptr;
}

std::vector<const Place*> Gazetteer::places_named(std::string_view folded, std::size_t limit) const {
    // Exact names first, then names starting with the text, then names with a word starting with it;
    // among equals the place with more postcodes (the larger one) first.
    std::vector<std::tuple<int, std::size_t, bool, const Place*>> hits;
    auto it = std::lower_bound(word_starts_.begin(), word_starts_.end(), folded,
                               [&](const WordStart& w, std::string_view text) { return from(w) < text; });
    for (; it != word_starts_.end() && from(*it).starts_with(folded); ++it) {
        const auto& place = places_[it->place];
        // Rank 0 is the exact name, 1 a name that starts with the text, and 2 a match at a later
        // word.
        const int rank = it->offset > 0 ? 2 : place.folded_name == folded ? 0 : 1;
        // A name with the text at two word starts counts once, at its better rank.
        auto seen =
            std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return std::get<3>(h) == &place; });
        if (seen == hits.end())
            hits.emplace_back(rank, place.postcodes.size(), place.id[0] != 'm', &place);
        else
            std::get<0>(*seen) = std::min(std::get<0>(*seen), rank);
    }
    const auto n = std::min(limit, hits.size());
    // Only the first n are ordered: by rank, then more postcodes first, then municipalities before
    // localities, then by name.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(),
                      [](const auto& a, const auto& b) {
                          if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
                          if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) > std::get<1>(b);
                          if (std::get<2>(a) != std::get<2>(b)) return std::get<2>(b);
                          return std::get<3>(a)->name < std::get<3>(b)->name;
                      });
    std::vector<const Place*> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::get<3>(hits[i]));
    return out;
}

// The first 5-digit word is taken as the postcode, and the remaining words, folded, form the name.
std::vector<Gazetteer::Locality> Gazetteer::localities(std::string_view text, std::size_t limit) const {
    auto words = split(trim(text), ' ');
    words.erase(std::remove(words.begin(), words.end(), std::string_view{}), words.end());
    std::string zip;
    std::vector<std::string_view> rest;
    for (auto w : words) {
        if (zip.empty() && w.size() == 5 && all_digits(w))
            zip = std::string(w);
        else
            rest.push_back(w);
    }
    const auto name = fold(join(rest, 0, rest.size()));
    std::vector<Locality> out;
    auto of_postcode = [&](const Postcode& pc, std::size_t k) {
        out.push_back(
            {"z:" + pc.zip + ":" + std::to_string(k), pc.zip, pc.places[k], pc.state, pc.position, true});
    };
    if (!zip.empty()) {
        const auto* pc = postcode(zip);
        for (std::size_t k = 0; pc && k < pc->places.size() && out.size() < limit; ++k) {
            const auto place = fold(pc->places[k]);
            // The name and the place may each be a prefix of the other, so "10115 Ber" finds
            // "Berlin". An unknown postcode gives no results.
            if (name.empty() || place.starts_with(name) || name.starts_with(place)) of_postcode(*pc, k);
        }
        return out;
    }
    // A lone digit word shorter than 5 is a postcode prefix; each matching postcode yields only
    // its first place.
    if (rest.size() == 1 && all_digits(rest[0])) {  // the start of a postcode
        auto it = std::lower_bound(postcodes_.begin(), postcodes_.end(), rest[0],
                                   [](const Postcode& p, std::string_view z) { return p.zip < z; });
        for (; it != postcodes_.end() && it->zip.starts_with(rest[0]) && out.size() < limit; ++it)
            of_postcode(*it, 0);
        return out;
    }
    if (name.empty()) return out;
    // A zip is shown only when the place has exactly one postcode.
    for (const auto* place : places_named(name, limit))
        out.push_back({place->id, place->postcodes.size() == 1 ? postcodes_[place->postcodes[0]].zip : "",
                       place->name, place->state, place->position, false});
    return out;
}

std::optional<Gazetteer::Locality> Gazetteer::locality(std::string_view id) const {
    if (id.starts_with("z:")) {
        auto parts = split(id, ':');
        const auto* pc = parts.size() == 3 ? postcode(parts[1]) : nullptr;
        std::size_t k = 0;
        // A "z:" id needs three parts, a known postcode and an index within that postcode's
        // places; anything else gives nullopt.
        auto [ptr, ec] = std::from_chars(parts.back().data(), parts.back().data() + parts.back().size(), k);
        if (!pc || ec != std::errc() || ptr != parts.back().data() + parts.back().size() ||
            k >= pc->places.size())
            return std::nullopt;
        return Locality{std::string(id), pc->zip, pc->places[k], pc->state, pc->position, true};
    }
    auto it = place_by_id_.find(std::string(id));
    if (it == place_by_id_.end()) return std::nullopt;
    const auto& place = places_[it->second];
    return Locality{place.id,       place.postcodes.size() == 1 ? postcodes_[place.postcodes[0]].zip : "",
                    place.name,     place.state,
                    place.position, false};
}

Address Gazetteer::address_of(const Locality& locality) const {
    Address a;
    a.zip = locality.zip;
    a.city = locality.city;
    a.state = locality.state;
    a.country = "DE";
    a.country_long = std::string(germany_long);
    a.latitude = locality.position.lat;
    a.longitude = locality.position.lng;
    return a;
}

// Postcode hits read "10115 Berlin"; name hits read the city, with the zip, when there is one,
// placed before the region.
Prediction Gazetteer::prediction(const Locality& locality) const {
    const auto region = state_name(locality.state) + ", " + std::string(germany_long);
    if (locality.postcode_first)
        return {locality.id, locality.zip + " " + locality.city, region, address_of(locality)};
    return {locality.id, locality.city, locality.zip.empty() ? region : locality.zip + ", " + region,
            address_of(locality)};
}

std::vector<Prediction> Gazetteer::predictions(std::string_view input) const {
    std::optional<Street> street;
    std::string place_text;
    if (auto comma = input.find(','); comma != std::string_view::npos) {
        // "Street 5, 10115 Berlin": the street as typed, the place from the index.
        auto head = trim(input.substr(0, comma));
        place_text = std::string(trim(input.substr(comma + 1)));
        if (!head.empty()) street = street_of(head);
        if (place_text.empty()) {
            if (!street || street->number.empty())
                place_text = std::string(head), street.reset();
            else
                return {};  // a street with no place: the index knows no streets
        }
    } else {
        // "Hauptstraße 5 Berlin": a house number after a word ends the street.
        auto words = split(trim(input), ' ');
        words.erase(std::remove(words.begin(), words.end(), std::string_view{}), words.end());
        // Search starts at word 1, so the first word always belongs to the street. In "Hauptstraße
        // 5 a Berlin" the number is "5a" and "Berlin" is the place. A number with nothing after it
        // yields no predictions.
        std::size_t i = 1;
        while (i < words.size() && !house_number(words[i])) ++i;
        if (i < words.size()) {
            auto end = i + 1;
            if (end < words.size() && words[end].size() == 1 && !all_digits(words[end])) ++end;
            street = street_of(join(words, 0, end));
            place_text = join(words, end, words.size());
            if (place_text.empty()) return {};
        } else {
            place_text = std::string(input);
        }
    }
    std::vector<Prediction> out;
    for (const auto& locality : localities(place_text, max_predictions)) {
        auto p = prediction(locality);
        if (street) {
            // Street ids are "s:<locality id>|<name>|<number>"; details splits them at the first
            // and last '|'.
            p.id = "s:" + locality.id + "|" + street->name + "|" + street->number;
            p.main_text = street_line(*street);
            p.secondary_text = (locality.zip.empty() ? "" : locality.zip + " ") + locality.city + ", " +
                               std::string(germany_long);
            p.address.street = street->name;
            std::tie(p.address.number, p.address.number_addition) = split_house_number(street->number);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::optional<Address> Gazetteer::details(std::string_view id) const {
    if (!id.starts_with("s:")) {
        auto locality = this->locality(id);
        return locality ? std::optional(address_of(*locality)) : std::nullopt;
    }
    const auto first = id.find('|');
    const auto last = id.rfind('|');
    if (first == std::string_view::npos || first == last) return std::nullopt;
    auto locality = this->locality(id.substr(2, first - 2));
    const auto name = id.substr(first + 1, last - first - 1);
    const auto number = id.substr(last + 1);
    // The name must not be blank, and a number, if present, must pass house_number.
    if (!locality || trim(name).empty() || (!number.empty() && !house_number(number))) return std::nullopt;
    auto address = address_of(*locality);
    address.street = std::string(trim(name));
    std::tie(address.number, address.number_addition) = split_house_number(number);
    return address;
}

std::optional<Address> Gazetteer::geocode(const Address& given) const {
    // Only German addresses are geocoded. A given zip that is unknown gives nullopt, without
    // falling back to the city.
    if (!given.german()) return std::nullopt;
    std::optional<Locality> found;
    const auto city = fold(given.city);
    if (!given.zip.empty()) {
        const auto* pc = postcode(given.zip);
        for (std::size_t k = 0; pc && k < pc->places.size() && !found; ++k)
            if (city.empty() || fold(pc->places[k]) == city)
                found = locality("z:" + pc->zip + ":" + std::to_string(k));
    } else if (!city.empty()) {
        const Place* best = nullptr;
        // With the limit set to every place, all exact names sort first, so the loop stops at the
        // first inexact one. A place in the given state beats one with more postcodes.
        for (const auto* place : places_named(city, places_.size())) {
            if (place->folded_name != city) break;
            if (!best || (place->state == given.state && best->state != given.state)) best = place;
        }
        if (best) found = locality(best->id);
    }
    if (!found) return std::nullopt;
    // Place fields and coordinates come from the index; street, number and supplement come from
    // `given`.
    auto address = address_of(*found);
    address.street = given.street;
    address.number = given.number;
    address.number_addition = given.number_addition;
    address.supplement = given.supplement;
    return address;
}

}  // namespace qv::places
