/*
 * Draws a German wage-tax statement with cairo and turns it into test fixtures: a PDF with real
 * text, an image-only scanned PDF, and a tilted, noisy photograph as PNG or JPEG, plus a
 * photographed shopping list that is not a statement. draw_statement lays out the fixed rows from
 * rows() and fills in amounts looked up in Statement::amounts by line key. The output functions
 * only differ in the surface they draw on. PDF and PNG bytes are streamed into a std::string
 * through the append callback, and Leptonica re-encodes the photo PNG as JPEG.
 */
#include "statement_fixtures.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace qv::test {

namespace {

// The page size is in PDF points, 72 to the inch. The photo and scan sizes scale it to pixels.
constexpr double a4_width = 595.0;  // points
constexpr double a4_height = 842.0;

// One printed row: the number column ("3.", or empty under a numbered line), the sub-line column
// ("a)"), the wording, and which amount (if any) stands on the right.
struct Row {
    const char* number;
    const char* letter;
    const char* wording;
    // This is the key into Statement::amounts. An empty key never matches the sample amounts, so
    // that row shows no figure.
    const char* line;
};

// The table is built once on first use and returned by reference. Its order is the top-to-bottom
// print order.
const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"1.", "", "Bescheinigungszeitraum", ""},
        {"2.", "", "Zeiträume ohne Anspruch auf Arbeitslohn", ""},
        {"3.", "", "Bruttoarbeitslohn einschl. Sachbezüge ohne 9. und 10.", "3"},
        {"4.", "", "Einbehaltene Lohnsteuer von 3.", "4"},
        {"5.", "", "Einbehaltener Solidaritätszuschlag von 3.", "5"},
        {"6.", "", "Einbehaltene Kirchensteuer des Arbeitnehmers von 3.", "6"},
        {"7.", "", "Einbehaltene Kirchensteuer des Ehegatten von 3.", "7"},
        {"15.", "", "Kurzarbeitergeld, Zuschuss zum Mutterschaftsgeld", "15"},
        {"22.", "a)", "Arbeitgeberanteil zur gesetzlichen Rentenversicherung", "22a"},
        {"", "b)", "an berufsständische Versorgungseinrichtungen", "22b"},
        {"23.", "a)", "Arbeitnehmeranteil zur gesetzlichen Rentenversicherung", "23a"},
        {"", "b)", "an berufsständische Versorgungseinrichtungen", "23b"},
        {"24.", "a)", "Steuerfreie Arbeitgeberzuschüsse zur gesetzl. Krankenvers.", "24a"},
        {"", "b)", "zur privaten Krankenversicherung", "24b"},
        {"25.", "", "Arbeitnehmerbeiträge zur gesetzlichen Krankenversicherung", "25"},
        {"26.", "", "Arbeitnehmerbeiträge zur sozialen Pflegeversicherung", "26"},
        {"27.", "", "Arbeitnehmerbeiträge zur Arbeitslosenversicherung", "27"},
    };
    return all;
}

// 4567890 cents as "45.678,90".
std::string german(std::int64_t cents) {
    // Worked example: 4567890 gives digits "45678" (5 digits). At i=2, (5-2)%3==0 inserts a dot,
    // giving "45.678".
    const auto digits = std::to_string(cents / 100);
    std::string euros;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) euros += '.';
        euros += digits[i];
    }
    // Single-digit cents are zero-padded. For example, 3917 gives "39,17", 125000 gives "1.250,00"
    // and 0 gives "0,00".
    const auto part = std::to_string(cents % 100);
    return euros + "," + (part.size() == 1 ? "0" : "") + part;
}

void text_at(cairo_t* cr, double x, double y, const std::string& text, bool right_aligned = false) {
    if (right_aligned) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        // Moving left by the advance width makes the text end at x instead of starting there. All
        // amounts are aligned on x=555 this way.
        x -= extents.x_advance;
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Draws the statement on an A4 page in points.
void draw_statement(cairo_t* cr, const Statement& s) {
    // Coordinates are A4 points. Callers scale or rotate the context beforehand to get pixels or a
    // tilted photo.
    const auto year = std::to_string(s.year);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    text_at(cr, 40, 60, "Ausdruck der elektronischen Lohnsteuerbescheinigung für " + year);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    text_at(cr, 40, 90, "Arbeitgeber: Nordlicht Werkzeugbau GmbH, Hafenstraße 12, 24103 Kiel");
    text_at(cr, 40, 105, "Arbeitnehmer: Erika Beispiel, Lindenweg 4, 24105 Kiel");
    text_at(cr, 40, 120, "Identifikationsnummer: 12 345 678 901     Personalnummer: 4711");
    text_at(cr, 40, 135, "eTIN: BSPLERKA80A01    Geburtsdatum: 01.04.1980");

    // Rows start at baseline 175 and step 26 points. The 17 rows therefore end at y=617, and the
    // closing line sits at 637.
    double y = 175;
    cairo_set_font_size(cr, 10);
    for (const auto& row : rows()) {
        // A rule is drawn 13 points above the baseline only for numbered rows, so the "b)" rows
        // share their parent's box.
        if (row.number[0] != '\0') {
            cairo_set_line_width(cr, 0.4);
            cairo_move_to(cr, 40, y - 13);
            cairo_line_to(cr, 555, y - 13);
            cairo_stroke(cr);
        }
        text_at(cr, 40, y, row.number);
        text_at(cr, 64, y, row.letter);
        text_at(cr, 82, y, row.wording);
        // Row 1 shows the fixed whole-year period instead of an amount. Other rows print an amount
        // only when their key is in the map.
        if (std::string(row.number) == "1.")
            text_at(cr, 555, y, "vom 01.01. bis 31.12.", true);
        else if (auto it = s.amounts.find(row.line); it != s.amounts.end())
            text_at(cr, 555, y, german(it->second), true);
        y += 26;
    }
    text_at(cr, 40, y + 20, "Finanzamt, an das die Lohnsteuer abgeführt wurde: Kiel (2119)");
}

// Cairo's write callback appends each chunk to the std::string passed as closure. It always
// reports success.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// This turns any cairo error status into an exception carrying cairo's own message.
void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
}

std::string png_bytes(cairo_surface_t* surface) {
    std::string out;
    check(cairo_surface_write_to_png_stream(surface, append, &out));
    return out;
}

// A page as a camera sees it: grey-white paper a few degrees off, uneven light, sensor noise.
cairo_surface_t* photograph(const Statement& s, double dpi, double degrees,
                            void (*draw)(cairo_t*, const Statement&)) {
    // Worked example at 150 dpi: the scale is about 2.083, giving a width of 1239+80 = 1319 and a
    // height of 1754+80 = 1834 pixels. The 80 extra pixels leave a paper margin for the rotated
    // page.
    const double scale = dpi / 72.0;
    const int width = static_cast<int>(a4_width * scale) + 80;
    const int height = static_cast<int>(a4_height * scale) + 80;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* cr = cairo_create(surface);
    // The gradient runs from the top-left to the bottom-right corner, and its light-to-dark stops
    // give the uneven lighting.
    auto* light = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(light, 0, 0.93, 0.92, 0.88);
    cairo_pattern_add_color_stop_rgb(light, 1, 0.74, 0.73, 0.70);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    // The transforms apply in reverse order to each drawn point: shift the page centre to the
    // origin, scale to pixels, rotate, then move to the image centre. This keeps the tilted page
    // centred.
    cairo_translate(cr, width / 2.0, height / 2.0);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -a4_width / 2.0, -a4_height / 2.0);
    draw(cr, s);
    cairo_destroy(cr);

    // Flushing before touching the pixel data directly, and marking the surface dirty afterwards,
    // keeps cairo's view of the pixels consistent.
    cairo_surface_flush(surface);
    // The fixed seed makes the noise, and so every fixture, identical from run to run.
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 14.0);
    auto* data = cairo_image_surface_get_data(surface);
    const auto stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t out = 0;
            // Only the three colour bytes at shifts 0, 8 and 16 get noise, each clamped to 0..255.
            // The unused top byte of an RGB24 pixel is left zero.
            for (int shift = 0; shift < 24; shift += 8) {
                const double v = static_cast<double>((px[x] >> shift) & 0xFF) + noise(random);
                out |= static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
            }
            px[x] = out;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The statement argument is ignored. The page holds only the list, so it has nothing in common
// with a statement.
void draw_shopping_list(cairo_t* cr, const Statement&) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    const char* items[] = {"Einkaufsliste", "Brot 2,49",    "Milch 1,19", "Äpfel 3,20",
                           "Kaffee 7,99",   "Tomaten 2,10", "Käse 4,35"};
    double y = 80;
    for (const auto* item : items) {
        text_at(cr, 60, y, item);
        y += 30;
    }
}

// draw is called once per page before cairo_show_page, so pages=2 repeats the same drawing on two
// pages.
std::string pdf_pages(auto draw, int pages = 1) {
    std::string out;
    auto* surface = cairo_pdf_surface_create_for_stream(append, &out, a4_width, a4_height);
    auto* cr = cairo_create(surface);
    for (int page = 0; page < pages; ++page) {
        draw(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing the surface flushes the remaining PDF bytes into out through append. The status is
    // checked only after that.
    cairo_surface_finish(surface);
    check(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace

Statement sample_statement() {
    Statement s;
    s.year = 2024;
    s.amounts = {{"3", 4567890}, {"4", 712300},  {"5", 3917},     {"6", 56984},
                 {"7", 0},       {"15", 125000}, {"22a", 424764}, {"23a", 424764},
                 {"24b", 31250}, {"25", 370000}, {"26", 77604},   {"27", 59383}};
    return s;
}

std::string statement_pdf(const Statement& statement, int pages) {
    return pdf_pages([&](cairo_t* cr) { draw_statement(cr, statement); }, pages);
}

std::string statement_scan_pdf(const Statement& statement) {
    // Scanned at 200 dpi, straight and clean, then placed on a page as a picture only.
    constexpr double dpi = 200;
    const double scale = dpi / 72.0;
    // At 200 dpi the scan is 1652 by 2338 pixels on white. The statement is drawn once into this
    // image, so the PDF holds no text.
    auto* scan = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(a4_width * scale),
                                            static_cast<int>(a4_height * scale));
    auto* cr = cairo_create(scan);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    draw_statement(cr, statement);
    cairo_destroy(cr);
    auto pdf = pdf_pages([&](cairo_t* page) {
        // Scaling by 1/scale fits the 200-dpi image exactly onto the 595 by 842 point page.
        cairo_scale(page, 1 / scale, 1 / scale);
        cairo_set_source_surface(page, scan, 0, 0);
        cairo_paint(page);
    });
    cairo_surface_destroy(scan);
    return pdf;
}

std::string statement_photo_png(const Statement& statement) {
    // The photo is taken at 150 dpi and tilted 3 degrees.
    auto* surface = photograph(statement, 150, 3.0, draw_statement);
    auto png = png_bytes(surface);
    cairo_surface_destroy(surface);
    return png;
}

std::string statement_photo_jpeg(const Statement& statement) {
    const auto png = statement_photo_png(statement);
    Pix* pix = pixReadMemPng(reinterpret_cast<const l_uint8*>(png.data()), png.size());
    l_uint8* data = nullptr;
    size_t size = 0;
    // The JPEG is written at quality 85, non-progressive. The Pix is destroyed before the failure
    // check, so both paths release it.
    const bool failed = !pix || pixWriteMemJpeg(&data, &size, pix, 85, 0) != 0;
    pixDestroy(&pix);
    if (failed) throw std::runtime_error("could not encode the photo as JPEG");
    std::string jpeg(reinterpret_cast<const char*>(data), size);
    lept_free(data);
    return jpeg;
}

std::string unrelated_photo_png() {
    // An empty Statement is passed because draw_shopping_list never reads it. The page is tilted
    // the other way, by -2 degrees.
    auto* surface = photograph(Statement{}, 150, -2.0, draw_shopping_list);
    auto png = png_bytes(surface);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace qv::test
