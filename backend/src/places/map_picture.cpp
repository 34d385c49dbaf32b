/*
 * Draws the map picture around a point from gazetteer data alone. A Canvas at twice the output
 * size maps latitude and longitude to pixels with a flat projection centred on the point. The
 * picture is built by filling the visible state outlines even-odd, stroking their borders, dotting
 * up to 40 nearest municipalities and drawing the marker. Each later step paints over the earlier
 * ones, so borders lie on land, dots on borders and the marker on top. The canvas is then averaged
 * in 2×2 blocks down to picture_width × picture_height and handed to encode_png.
 */
#include "places/map_picture.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "places/png.hpp"

namespace qv::places {

namespace {

constexpr int oversampling = 2;       // drawn at twice the size, then averaged: smooth edges without AA code
constexpr double span_degrees = 0.5;  // longitude across the picture, about 34 km in Germany
constexpr std::size_t shown_places = 40;

class Canvas {
public:
    // scale_x_ is pixels per degree of longitude: 1280 / 0.5 = 2560. scale_y_ divides it by
    // cos(latitude) so one pixel spans the same ground distance both ways; at 51° cos ≈ 0.629,
    // giving about 4069 pixels per degree, so the 640 canvas rows cover roughly 0.157° of
    // latitude.
    Canvas(GeoPoint centre, std::uint32_t background)
        : width_(picture_width * oversampling),
          height_(picture_height * oversampling),
          centre_(centre),
          scale_x_(width_ / span_degrees),
          scale_y_(scale_x_ / std::cos(centre.lat * M_PI / 180)),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

    double x(GeoPoint p) const { return width_ / 2.0 + (p.lng - centre_.lng) * scale_x_; }
    // Pixel rows grow downward while latitude grows northward, hence the minus.
    double y(GeoPoint p) const { return height_ / 2.0 - (p.lat - centre_.lat) * scale_y_; }
    // Bounding-box overlap test; min has the smaller latitude and so the larger y, which is why
    // y(min) is compared with 0 and y(max) with the height.
    bool visible(GeoPoint min, GeoPoint max) const {
        return x(max) >= 0 && x(min) < width_ && y(min) >= 0 && y(max) < height_;
    }

    // Even-odd fill of a set of rings (a state with its holes).
    void fill(const std::vector<const Outline*>& rings, std::uint32_t colour) {
        // Scanline fill: for each row, the x positions where ring edges cross the row's centre
        // line are collected, sorted and filled in pairs.
        std::vector<double> crossings;
        for (int row = 0; row < height_; ++row) {
            const double cy = row + 0.5;
            crossings.clear();
            for (const auto* ring : rings) {
                const auto& pts = ring->points;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const double y1 = y(pts[i]), y2 = y(pts[j]);
                    // The half-open test counts a vertex lying on the scan line once, and it skips
                    // horizontal edges, so y2 − y1 is never zero below.
                    if ((y1 <= cy) == (y2 <= cy)) continue;
                    const double x1 = x(pts[i]), x2 = x(pts[j]);
                    crossings.push_back(x1 + (cy - y1) / (y2 - y1) * (x2 - x1));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // All rings of a state are pooled, so a hole adds two crossings inside the land and
            // its span falls between pairs, staying unfilled.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                // A column is filled when its centre col + 0.5 lies between the crossings:
                // crossings at 3.2 and 7.9 fill columns 3 to 7.
                const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
                const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[k + 1] - 0.5)));
                for (int col = from; col <= to; ++col) at(col, row) = colour;
            }
        }
    }

    // Stamps discs of the line's width about every pixel along the segment (at least 2 stamps, one
    // on each end), so wide lines and their joints have no gaps.
    void line(double x1, double y1, double x2, double y2, double width, std::uint32_t colour) {
        const double length = std::hypot(x2 - x1, y2 - y1);
        const int steps = std::max(1, static_cast<int>(length));
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, width / 2, colour);
        }
    }

    // Scans only the clamped bounding square and paints pixels whose centre lies within the
    // radius.
    void disc(double cx, double cy, double radius, std::uint32_t colour) {
        const int x0 = std::max(0, static_cast<int>(cx - radius)),
                  x1 = std::min(width_ - 1, static_cast<int>(cx + radius));
        const int y0 = std::max(0, static_cast<int>(cy - radius)),
                  y1 = std::min(height_ - 1, static_cast<int>(cy + radius));
        for (int row = y0; row <= y1; ++row)
            for (int col = x0; col <= x1; ++col)
                if (std::hypot(col + 0.5 - cx, row + 0.5 - cy) <= radius) at(col, row) = colour;
    }

    // Box filter: each output channel is the mean of oversampling² canvas samples; shifts 16, 8
    // and 0 take red, green and blue out of 0xRRGGBB in RgbImage byte order.
    RgbImage downsampled() const {
        RgbImage image{picture_width, picture_height, {}};
        image.pixels.reserve(static_cast<std::size_t>(picture_width) * picture_height * 3);
        for (int row = 0; row < picture_height; ++row)
            for (int col = 0; col < picture_width; ++col)
                for (int shift = 16; shift >= 0; shift -= 8) {
                    unsigned sum = 0;
                    for (int dy = 0; dy < oversampling; ++dy)
                        for (int dx = 0; dx < oversampling; ++dx)
                            sum +=
                                (pixels_[index(col * oversampling + dx, row * oversampling + dy)] >> shift) &
                                0xFF;
                    image.pixels.push_back(static_cast<std::uint8_t>(sum / (oversampling * oversampling)));
                }
        return image;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(col);
    }
    std::uint32_t& at(int col, int row) { return pixels_[index(col, row)]; }

    int width_, height_;
    GeoPoint centre_;
    double scale_x_, scale_y_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

// The values follow Palette's field order: outside, land, border, place, marker, marker_ring.
const Palette& palette(Theme theme) {
    static const Palette light{0xDCE3EA, 0xF6F4EF, 0x9AA5B1, 0x6B7785, 0xD9485F, 0xFFFFFF};
    static const Palette dark{0x14181D, 0x272D35, 0x5A6573, 0x8E9AA8, 0xFF6B81, 0x14181D};
    return theme == Theme::dark ? dark : light;
}

std::string draw_map_picture(const Gazetteer& gazetteer, GeoPoint centre, Theme theme) {
    const auto& colours = palette(theme);
    Canvas canvas(centre, colours.outside);

    // std::map groups rings by state so each state is filled with its holes together.
    std::map<std::string, std::vector<const Outline*>> states;
    for (const auto& ring : gazetteer.outlines())
        if (canvas.visible(ring.min, ring.max)) states[ring.state].push_back(&ring);
    // All fills come before any border, so a neighbouring state's fill never covers a border
    // already drawn.
    for (const auto& [state, rings] : states) canvas.fill(rings, colours.land);
    for (const auto& [state, rings] : states)
        for (const auto* ring : rings)
            for (std::size_t i = 0, j = ring->points.size() - 1; i < ring->points.size(); j = i++)
                canvas.line(canvas.x(ring->points[j]), canvas.y(ring->points[j]), canvas.x(ring->points[i]),
                            canvas.y(ring->points[i]), 2.0 * oversampling, colours.border);

    // The nearest municipalities, larger dots for places with more postcodes.
    std::vector<std::pair<double, const Place*>> nearby;
    // Candidates are places whose id starts with 'm' and whose position falls on the canvas; the
    // key is their canvas-pixel distance from the centre.
    for (const auto& place : gazetteer.places()) {
        const double dx = canvas.x(place.position) - canvas.width() / 2.0;
        const double dy = canvas.y(place.position) - canvas.height() / 2.0;
        if (place.id[0] == 'm' && std::abs(dx) < canvas.width() / 2.0 && std::abs(dy) < canvas.height() / 2.0)
            nearby.emplace_back(std::hypot(dx, dy), &place);
    }
    const auto n = std::min(shown_places, nearby.size());
    // Only the n nearest are put in order; pairs compare by distance first.
    std::partial_sort(nearby.begin(), nearby.begin() + static_cast<std::ptrdiff_t>(n), nearby.end());
    for (std::size_t i = 0; i < n; ++i) {
        const auto* place = nearby[i].second;
        // Radius (2 + min(4, √postcodes)) × 2 canvas pixels: one postcode gives 6 (3 in the
        // output), 16 or more give 12 (6 in the output).
        const double radius =
            (2.0 + std::min<double>(4, std::sqrt(static_cast<double>(place->postcodes.size())))) *
            oversampling;
        canvas.disc(canvas.x(place->position), canvas.y(place->position), radius, colours.place);
    }

    // The 20-pixel ring under the 14-pixel marker leaves a 3-pixel output rim around the marker.
    canvas.disc(canvas.width() / 2.0, canvas.height() / 2.0, 10.0 * oversampling, colours.marker_ring);
    canvas.disc(canvas.width() / 2.0, canvas.height() / 2.0, 7.0 * oversampling, colours.marker);
    return encode_png(canvas.downsampled());
}

}  // namespace qv::places
