/*
 * Tests the place index built from the shipped data file. It covers text folding, house-number
 * splitting, predictions from typed input, resolving a prediction id back to its address,
 * geocoding a partial address, and loading errors. The fixture loads the index once per suite into
 * a static pointer that every fixture test only reads.
 */
#include "places/gazetteer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qv::places {
namespace {

class Gazetteer_ : public ::testing::Test {
protected:
    // Loading in SetUpTestSuite and deleting in TearDownTestSuite parses the shipped file once for
    // all Gazetteer_ tests instead of once per test.
    static void SetUpTestSuite() { index = new Gazetteer(Gazetteer::load(Gazetteer::shipped_file())); }
    static void TearDownTestSuite() { delete index; }
    static const Gazetteer* index;
};
const Gazetteer* Gazetteer_::index = nullptr;

TEST(Fold, GermanLettersAndAccentsFoldToTheirSearchForm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Hauptstraße", "hauptstrasse"},
        {"MÜLLER-Lüdenscheidt", "mueller luedenscheidt"},
        {"  Frankfurt (Oder) ", "frankfurt oder"},
        {"Çelik Ærø", "celik aero"},
        {"Łódź", "lodz"},
    };
    // Folding lowercases, spells out umlauts and ß (Ü as ue, ß as ss, Æ as ae), drops other
    // accents, and turns hyphens, brackets and runs of spaces into single spaces with none at
    // either end.
    for (const auto& [text, folded] : cases) EXPECT_EQ(fold(text), folded) << text;
}

TEST(HouseNumber, SplitsTheDigitsFromTheAddition) {
    // The number is the leading digits and the rest is the addition, minus any separating space,
    // so 7-9 keeps its hyphen. Input without leading digits gives two empty strings.
    EXPECT_EQ(split_house_number("5a"), (std::pair<std::string, std::string>{"5", "a"}));
    EXPECT_EQ(split_house_number("12 b"), (std::pair<std::string, std::string>{"12", "b"}));
    EXPECT_EQ(split_house_number("7-9"), (std::pair<std::string, std::string>{"7", "-9"}));
    EXPECT_EQ(split_house_number("a"), (std::pair<std::string, std::string>{}));
}

TEST_F(Gazetteer_, PredictsStreetsPostcodesAndPlaces) {
    struct Case {
        std::string input;
        std::string main_text, street, number, addition, zip, city, state;
    };
    // Only the first prediction is checked. Inputs without ß or umlauts still reach the index
    // spelling (Schloss, muenchen) and a partial name completes (Frankfurt am). A postcode is
    // filled only when it was typed or the place has exactly one.
    const std::vector<Case> cases = {
        // A street with a place: the street as typed, postcode and city from the index.
        {"Hauptstraße 5, Berlin", "Hauptstraße 5", "Hauptstraße", "5", "", "", "Berlin", "BE"},
        {"Hauptstraße 5a, 10115 Berlin", "Hauptstraße 5a", "Hauptstraße", "5", "a", "10115", "Berlin", "BE"},
        {"Unter den Linden, 10117", "Unter den Linden", "Unter den Linden", "", "", "10117", "Berlin", "BE"},
        {"Marienplatz 1 80331 München", "Marienplatz 1", "Marienplatz", "1", "", "80331", "München", "BY"},
        // A place with one postcode carries it.
        {"Schloss Holte-Stukenbrock", "Schloß Holte-Stukenbrock", "", "", "", "33758",
         "Schloß Holte-Stukenbrock", "NRW"},
        {"10115", "10115 Berlin", "", "", "", "10115", "Berlin", "BE"},
        {"München", "München", "", "", "", "", "München", "BY"},
        {"muenchen", "München", "", "", "", "", "München", "BY"},
        {"Frankfurt am", "Frankfurt am Main", "", "", "", "", "Frankfurt am Main", "HE"},
    };
    for (const auto& c : cases) {
        auto found = index->predictions(c.input);
        ASSERT_FALSE(found.empty()) << c.input;
        const auto& p = found.front();
        EXPECT_EQ(p.main_text, c.main_text) << c.input;
        EXPECT_EQ(p.address.street, c.street) << c.input;
        EXPECT_EQ(p.address.number, c.number) << c.input;
        EXPECT_EQ(p.address.number_addition, c.addition) << c.input;
        EXPECT_EQ(p.address.zip, c.zip) << c.input;
        EXPECT_EQ(p.address.city, c.city) << c.input;
        EXPECT_EQ(p.address.state, c.state) << c.input;
        EXPECT_EQ(p.address.country, "DE") << c.input;
        // latitude and longitude are optionals, and every prediction must carry both.
        EXPECT_TRUE(p.address.latitude && p.address.longitude) << c.input;
        EXPECT_LE(found.size(), max_predictions);
    }
}

TEST_F(Gazetteer_, APostcodeStartListsThePostcodesInOrder) {
    // "01" starts many postcodes, so the list is full to max_predictions and strictly ascending.
    auto found = index->predictions("01");
    ASSERT_EQ(found.size(), max_predictions);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(found[i].address.zip.starts_with("01")) << found[i].main_text;
        if (i) {
            EXPECT_LT(found[i - 1].address.zip, found[i].address.zip);
        }
    }
}

TEST_F(Gazetteer_, NamesakesInSeveralStatesAreAllOffered) {
    std::set<std::string> states;
    // Frankfurt names places in more than one state, and both HE and BB must appear.
    for (const auto& p : index->predictions("Frankfurt")) states.insert(p.address.state);
    EXPECT_TRUE(states.count("HE") && states.count("BB"));
}

TEST_F(Gazetteer_, WhatTheIndexCannotPlaceHasNoPrediction) {
    // A street alone has nothing to place it by, a postcode with the wrong city is refused rather
    // than corrected, and 99999 is not in the data.
    for (const auto* input : {"Unter den Linden", "Hauptstraße 5", "Xyzzyqwert", "10115 Hamburg", "99999"})
        EXPECT_TRUE(index->predictions(input).empty()) << input;
}

TEST_F(Gazetteer_, DetailsOfEveryPredictionGiveItsAddress) {
    for (const auto* input :
         {"Hauptstraße 5b, 80331 München", "Unter den Linden, Berlin", "01067", "Görlitz", "Neustadt"}) {
        for (const auto& p : index->predictions(input)) {
            // Comparing the serialized JSON makes every address field count, not just the ones
            // checked elsewhere.
            auto address = index->details(p.id);
            ASSERT_TRUE(address) << p.id;
            EXPECT_EQ(address_json(*address), address_json(p.address)) << p.id;
        }
    }
    // Ids with an unknown prefix, a missing or extra piece, an unknown code, or text after an
    // otherwise valid id all resolve to nothing.
    for (const auto* id : {"", "z:10115", "z:10115:9", "z:00000:0", "m:99999999", "s:z:10115:0", "s:|a|1",
                           "s:z:10115:0|Hauptstraße|5; DROP TABLE users", "l:x"})
        EXPECT_FALSE(index->details(id)) << id;
}

TEST_F(Gazetteer_, GeocodeCompletesWhatItCanPlaceAndKeepsTheStreet) {
    Address given;
    given.street = "Hauptstraße";
    given.number = "5";
    given.zip = "10115";
    // The postcode supplies city, state, country name and coordinates, while street and number
    // stay as given.
    auto found = index->geocode(given);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->city, "Berlin");
    EXPECT_EQ(found->state, "BE");
    EXPECT_EQ(found->street, "Hauptstraße");
    EXPECT_EQ(found->number, "5");
    EXPECT_EQ(found->country_long, "Deutschland");
    EXPECT_NEAR(*found->latitude, 52.5, 0.2);

    Address by_city;
    // A lower-case city is matched and returned in the index spelling.
    by_city.city = "passau";
    by_city.country_long = "Deutschland";
    found = index->geocode(by_city);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->city, "Passau");
    EXPECT_EQ(found->state, "BY");

    auto address = [](std::string zip, std::string city, std::string country_long = {}) {
        Address a;
        a.zip = std::move(zip);
        a.city = std::move(city);
        a.country_long = std::move(country_long);
        a.street = "Hauptstraße";
        return a;
    };
    // Each address fails for the reason beside it, and none yields a partial result.
    const std::vector<Address> unknown = {
        address("10115", "Hamburg"),              // postcode and city disagree
        address("99999", ""),                     // no such postcode
        address("", "Atlantis"),                  // no such place
        address("75001", "Paris", "Frankreich"),  // abroad: not in the index
        address("", ""),                          // nothing to place it by
    };
    for (const auto& a : unknown) EXPECT_FALSE(index->geocode(a)) << a.zip << " " << a.city;
}

TEST(GazetteerLoad, MalformedDataNamesTheFileAndLine) {
    const auto file = std::filesystem::temp_directory_path() / "qv-places-broken.tsv";
    // The comment line and the state record load. The third line, a Z record, is the one expected
    // to be refused, and the message must say file:3.
    std::ofstream(file) << "# comment\nS\tBW\tBaden-Württemberg\nZ\t1011\t52\t13\tBE\tBerlin\n";
    try {
        Gazetteer::load(file);
        FAIL() << "loaded a malformed index";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("qv-places-broken.tsv:3"), std::string::npos) << e.what();
    }
    std::filesystem::remove(file);
    // Once the file is gone, loading throws runtime_error as well.
    EXPECT_THROW(Gazetteer::load(file), std::runtime_error);
}

}  // namespace
}  // namespace qv::places
