// The map picture of a chat's address bubble: the state borders and the nearest places around a
// point with a marker on it, drawn from the place index (no map tiles from elsewhere).
#pragma once

#include <string>

#include "places/gazetteer.hpp"

namespace qv::places {

enum class Theme { light, dark };

inline constexpr int picture_width = 640;
inline constexpr int picture_height = 320;

struct Palette {
    std::uint32_t outside, land, border, place, marker, marker_ring;  // 0xRRGGBB
};
const Palette& palette(Theme theme);

// A PNG of picture_width × picture_height pixels centred on `centre`.
std::string draw_map_picture(const Gazetteer& gazetteer, GeoPoint centre, Theme theme);

}  // namespace qv::places
