/*
 * Renders map pictures around a point from the shipped index and checks them by decoding the PNG
 * with libpng. Near Potsdam the checks are the picture size, land as the most common colour, the
 * marker at the centre, and the state border and place dots. A point in Paris lies outside the
 * index, so only the outside colour and the marker are expected there.
 */
#include "places/map_picture.hpp"

#include <gtest/gtest.h>

#include "picture_decoder.hpp"

namespace qv::places {
namespace {

class MapPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { index = new Gazetteer(Gazetteer::load(Gazetteer::shipped_file())); }
    static void TearDownTestSuite() { delete index; }
    static const Gazetteer* index;
};
const Gazetteer* MapPicture::index = nullptr;

// Counts pixels of exactly one packed 0xRRGGBB colour, so near shades are not counted.
int pixels_of(const test::DecodedPicture& picture, std::uint32_t colour) {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

TEST_F(MapPicture, DrawsTheThemeWithTheMarkerInTheMiddle) {
    const GeoPoint potsdam{52.40, 13.07};  // the Berlin border runs through the picture
    for (auto theme : {Theme::light, Theme::dark}) {
        const auto& colours = palette(theme);
        auto picture = test::decode_png(draw_map_picture(*index, potsdam, theme));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, picture_width);
        EXPECT_EQ(picture->height, picture_height);
        EXPECT_EQ(picture->dominant(), colours.land);
        EXPECT_EQ(picture->at(picture_width / 2, picture_height / 2), colours.marker);
        EXPECT_GT(pixels_of(*picture, colours.border), 200) << "the state border";
        EXPECT_GT(pixels_of(*picture, colours.place), 100) << "the places around";
    }
}

TEST_F(MapPicture, OutsideGermanyOnlyTheMarkerIsDrawn) {
    auto picture = test::decode_png(draw_map_picture(*index, {48.86, 2.35}, Theme::dark));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->dominant(), palette(Theme::dark).outside);
    EXPECT_EQ(pixels_of(*picture, palette(Theme::dark).land), 0);
    EXPECT_EQ(picture->at(picture_width / 2, picture_height / 2), palette(Theme::dark).marker);
}

}  // namespace
}  // namespace qv::places
