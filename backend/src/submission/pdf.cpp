/*
 * Renders a `ReturnDocument` into an in-memory PDF with cairo, in two passes. First, `Layout`
 * walks the forms and then the calculation, recording `Op`s page by page and measuring text with
 * the same cairo context, so that wrapping matches the output. It tracks a running vertical
 * position `y_` and starts a continuation page through `need()` whenever content would run into
 * the footer. Second, `render_pdf` draws the recorded pages and adds a footer to each one; the
 * footer's "Seite i von n" is only possible because the page count is known by then. Cairo errors
 * are checked after drawing and again after finishing the surface, and are thrown as
 * `runtime_error`.
 */
#include "submission/pdf.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qv::submission {

namespace {

// A4 in points, with margins of about 18 mm.
constexpr double page_width = 595.28;
constexpr double page_height = 841.89;
constexpr double margin = 51;
// This gives a content width of 493.28 points.
constexpr double content_width = page_width - 2 * margin;
// `footer_top` is 801.89. `need()` keeps content 12 points above it, and the footer rule and
// footer text sit 8 and 22 points below it.
constexpr double footer_top = page_height - 40;
constexpr double value_width = 190;  // the boxes the amounts sit in
constexpr const char* font = "DejaVu Sans";

// Channels run from 0 to 1, as `cairo_set_source_rgb` expects.
struct Colour {
    double r, g, b;
};
constexpr Colour ink{0.10, 0.12, 0.14};
constexpr Colour muted{0.38, 0.41, 0.45};
constexpr Colour rule{0.78, 0.80, 0.82};
constexpr Colour band{0.90, 0.94, 0.91};  // the pale green of the official forms' section bars
constexpr Colour field{0.98, 0.99, 0.98};
constexpr Colour stamp{0.78, 0.10, 0.12};
constexpr Colour refund_fill{0.88, 0.95, 0.89};
constexpr Colour refund_ink{0.05, 0.42, 0.18};
// Back payments have no ink colour of their own; their text uses `stamp`.
constexpr Colour back_payment_fill{0.99, 0.91, 0.90};

// For `right` and `centre`, `x` is the right edge or the midpoint, and `draw` shifts the text by
// its measured advance.
enum class Align { left, right, centre };

// One drawing step; the layout makes them first so the footer can say how many pages there are.
struct Op {
    // `text` draws at a baseline `(x, y)`; `fill` and `frame` use `x, y, w, h`; `line` is
    // horizontal from `x` to `x + w` at `y`.
    enum Kind { text, fill, frame, line } kind;
    double x = 0, y = 0, w = 0, h = 0;
    std::string content;
    double size = 9;
    bool bold = false;
    Colour colour = ink;
    Align align = Align::left;
};

using Page = std::vector<Op>;

// Overloads let one deleter type serve both the context and the surface `unique_ptr`s.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// This is the write callback for the PDF stream. `closure` is the output string, and every chunk
// is appended and reported as successful.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string date_text(std::int64_t ms) {
    using namespace std::chrono;
    // The day is taken in UTC; for example, 0 ms gives "01.01.1970".
    const year_month_day day{floor<days>(sys_time<milliseconds>(milliseconds(ms)))};
    char out[16];
    std::snprintf(out, sizeof out, "%02u.%02u.%04d", static_cast<unsigned>(day.day()),
                  static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
    return out;
}

// `cr_` is used only for measuring while laying out, and `doc_` is referenced, so the document
// must outlive the `Layout`.
class Layout {
public:
    Layout(cairo_t* cr, const ReturnDocument& doc) : cr_(cr), doc_(doc) {}

    // Uses `x_advance`, the same measure `draw` uses for alignment, so wrapped widths and aligned
    // positions agree.
    double width(const std::string& s, double size, bool bold) {
        set_font(size, bold);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        return e.x_advance;
    }

    // Splits `s` into lines no wider than `max`, at blanks (a single long word stays whole).
    std::vector<std::string> wrap(const std::string& s, double size, bool bold, double max) {
        std::vector<std::string> lines;
        std::string current;
        std::size_t at = 0;
        // Using `<=` lets the last word be read too. For example, "a b" yields "a", then "b", then
        // stops at index 4.
        while (at <= s.size()) {
            std::size_t end = s.find(' ', at);
            if (end == std::string::npos) end = s.size();
            const std::string word = s.substr(at, end - at);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // The first word of a line is always accepted, which is why an over-long word stays
            // whole.
            if (!current.empty() && width(candidate, size, bold) > max) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            at = end + 1;
        }
        // An empty string still yields one empty line, so it takes up one line of height.
        if (!current.empty() || lines.empty()) lines.push_back(current);
        return lines;
    }

    void form(const Form& form, bool first) {
        // Only the first form carries the creation note. Each section then gets a bar, its lines,
        // and an 8-point gap.
        new_page(form.code, form.title, form.subtitle);
        if (first)
            text(margin, y_,
                 "Erstellt am " + date_text(created_ms_) +
                     " aus deinen Angaben. Diese Vorschau dient deiner Kontrolle und wird nicht "
                     "beim Finanzamt eingereicht.",
                 8, false, muted, content_width);
        for (const auto& section : form.sections) {
            section_bar(section.title, form);
            for (const auto& line : section.lines) form_line(line, form);
            y_ += 8;
        }
    }

    void calculation() {
        const std::string title = "Berechnung der Einkommensteuer " + std::to_string(doc_.year);
        Form frame{"Berechnung", title, "Voraussichtliche Steuerfestsetzung nach deinen Angaben", {}};
        new_page(frame.code, frame.title, frame.subtitle);
        // The result first: it is what the taxpayer looks for; the rows below explain it.
        const bool refund = doc_.result_label.find("Erstattung") != std::string::npos;
        add({Op::fill, margin, y_, content_width, 44, "", 0, false,
             refund ? refund_fill : back_payment_fill});
        add({Op::text, margin + 14, y_ + 27, 0, 0, doc_.result_label, 13, true, refund ? refund_ink : stamp});
        add({Op::text, margin + content_width - 14, y_ + 27, 0, 0, doc_.result_value, 15, true,
             refund ? refund_ink : stamp, Align::right});
        // The box is 44 points tall with its baseline at 27; moving 58 points leaves a 14-point
        // gap below it.
        y_ += 58;
        for (const auto& section : doc_.calculation) {
            // A section short enough for one page is not split: its sum stays beside its rows.
            double height = 24;
            for (const auto& row : section.rows) height += calculation_row_height(row);
            // Only sections shorter than 601.89 points are kept together; longer ones split row by
            // row. For example, a 500-point section starting at `y_` 400 moves to a new page,
            // since 900 exceeds 789.89.
            if (height < footer_top - 200) need(height, frame);
            section_bar(section.title, frame);
            for (const auto& row : section.rows) calculation_row(row, frame);
            y_ += 8;
        }
        // Keeps the closing note from running into the footer.
        need(24, frame);
        text(margin, y_,
             "Die Berechnung beruht allein auf deinen Angaben. Maßgeblich ist der Bescheid des Finanzamts.",
             8, false, muted, content_width);
    }

    std::vector<Page> pages(std::int64_t created_ms) {
        // `created_ms_` is set before `form()` reads it for the first page's note.
        created_ms_ = created_ms;
        for (std::size_t i = 0; i < doc_.forms.size(); ++i) form(doc_.forms[i], i == 0);
        calculation();
        return std::move(pages_);
    }

private:
    void set_font(double size, bool bold) {
        cairo_select_font_face(cr_, font, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
    }

    // Needs an existing page. Every path reaches `add` only after `new_page`, because both `form`
    // and `calculation` start with it.
    void add(Op op) { pages_.back().push_back(std::move(op)); }

    // Wrapped text from (x, y) downwards; moves y_ below it.
    void text(double x, double y, const std::string& s, double size, bool bold, Colour colour, double max) {
        // The first baseline sits one font size below `y`, and lines are spaced 1.35 times the
        // size. `y_` ends up one size plus 6 below the last baseline: one line of size 10 at y =
        // 100 has its baseline at 110 and leaves `y_` at 126.
        double line_y = y + size;
        for (const auto& line : wrap(s, size, bold, max)) {
            add({Op::text, x, line_y, 0, 0, line, size, bold, colour});
            line_y += size * 1.35;
        }
        y_ = line_y - size * 0.35 + 6;
    }

    void new_page(const std::string& code, const std::string& title, const std::string& subtitle) {
        pages_.emplace_back();
        add({Op::text, margin, 40, 0, 0, code, 9, true, muted});
        add({Op::text, page_width - margin, 40, 0, 0, std::to_string(doc_.year), 9, true, muted,
             Align::right});
        add({Op::line, margin, 46, content_width, 0, "", 0, false, rule});
        // The stamp: a framed red label at the top right of every page.
        const std::string mark = "Vorschau – nicht zur Abgabe";
        // Adds 8 points of padding on each side of the text. The label is then centred at the
        // frame's midpoint.
        const double w = width(mark, 9, true) + 16;
        add({Op::frame, page_width - margin - w, 54, w, 20, "", 0, false, stamp});
        add({Op::text, page_width - margin - w / 2, 67.5, 0, 0, mark, 9, true, stamp, Align::centre});
        y_ = 84;
        text(margin, y_, title, 16, true, ink, content_width);
        // The subtitle starts 4 points higher, so it sits closer to the title.
        if (!subtitle.empty()) text(margin, y_ - 4, subtitle, 10, false, muted, content_width);
        y_ += 4;
    }

    // Starts a new page with the form's heading when fewer than `height` points are left.
    void need(double height, const Form& form) {
        // Continuation pages repeat the title with "(Fortsetzung)" and no subtitle.
        if (y_ + height <= footer_top - 12) return;
        new_page(form.code, form.title + " (Fortsetzung)", "");
    }

    void section_bar(const std::string& title, const Form& form) {
        // Asking for 48 points, not just the bar's 24, keeps a bar from being left alone at the
        // bottom of a page.
        need(48, form);
        add({Op::fill, margin, y_, content_width, 20, "", 0, false, band});
        add({Op::text, margin + 8, y_ + 14, 0, 0, title, 9.5, true, ink});
        y_ += 24;
    }

    void form_line(const FormLine& line, const Form& form) {
        // The label column is 287.28 points wide; the value text is wrapped 12 points narrower
        // than its box, for padding.
        const double label_width = content_width - value_width - 16;
        const auto label_lines = wrap(line.label, 9, false, label_width);
        const auto value_lines = wrap(line.value, 9, false, value_width - 12);
        const double rows = static_cast<double>(std::max(label_lines.size(), value_lines.size()));
        // Height is 12 points per row plus 8: two label lines beside one value line give 32. The
        // box is inset 2 points at the top and bottom.
        const double height = rows * 12 + 8;
        need(height, form);
        double ly = y_ + 13;
        for (const auto& l : label_lines) {
            add({Op::text, margin + 8, ly, 0, 0, l, 9, false, ink});
            ly += 12;
        }
        const double box_x = margin + content_width - value_width;
        add({Op::fill, box_x, y_ + 2, value_width, height - 4, "", 0, false, field});
        add({Op::frame, box_x, y_ + 2, value_width, height - 4, "", 0, false, rule});
        double vy = y_ + 13;
        for (const auto& v : value_lines) {
            add({Op::text, box_x + value_width - 6, vy, 0, 0, v, 9, false, ink, Align::right});
            vy += 12;
        }
        y_ += height;
        // The rule runs under the label column only, stopping 8 points before the box.
        add({Op::line, margin, y_, content_width - value_width - 8, 0, "", 0, false, rule});
    }

    // Must use the same fonts, widths and spacing as `calculation_row`; otherwise the
    // keep-together test in `calculation()` measures the wrong height.
    double calculation_row_height(const CalculationRow& row) {
        // Each depth level indents by 14 points; for example, depth 2 gives 36.
        const double indent = 8 + 14.0 * row.depth;
        const double lines = static_cast<double>(
            wrap(row.label, 9, row.is_important || row.is_sum, content_width - value_width - indent - 8)
                .size());
        const double descriptions =
            row.description.empty()
                ? 0
                : static_cast<double>(
                      wrap(row.description, 7.5, false, content_width - value_width - indent - 8).size());
        return 12.0 * lines + 10.0 * descriptions + 6;
    }

    void calculation_row(const CalculationRow& row, const Form& form) {
        const double indent = 8 + 14.0 * row.depth;
        const bool bold = row.is_important || row.is_sum;
        const auto label_lines = wrap(row.label, 9, bold, content_width - value_width - indent - 8);
        const auto description_lines =
            row.description.empty()
                ? std::vector<std::string>{}
                : wrap(row.description, 7.5, false, content_width - value_width - indent - 8);
        const double height = 12.0 * static_cast<double>(label_lines.size()) +
                              10.0 * static_cast<double>(description_lines.size()) + 6;
        // The extra 4 points keep a little space above the footer margin.
        need(height + 4, form);
        if (row.is_sum)
            add({Op::line, margin + content_width - value_width, y_ + 1, value_width, 0, "", 0, false, ink});
        double ly = y_ + 12;
        for (const auto& l : label_lines) {
            add({Op::text, margin + indent, ly, 0, 0, l, 9, bold, row.depth == 0 ? ink : muted});
            ly += 12;
        }
        if (!row.value.empty())
            add({Op::text, margin + content_width - 6, y_ + 12, 0, 0, row.value, 9, bold, ink, Align::right});
        for (const auto& d : description_lines) {
            // Descriptions are drawn in 7.5 points below the label, lifted 2 points to sit close
            // to it.
            add({Op::text, margin + indent, ly - 2, 0, 0, d, 7.5, false, muted});
            ly += 10;
        }
        y_ += height;
    }

    cairo_t* cr_;
    // `doc_` is a reference, so the document is not copied.
    const ReturnDocument& doc_;
    std::vector<Page> pages_;
    // `y_` is the top of the next free space on the current page, in points.
    double y_ = 0;
    std::int64_t created_ms_ = 0;
};

void draw(cairo_t* cr, const Op& op) {
    // Colour and font are set per op, so no op depends on state left by the one before it.
    cairo_set_source_rgb(cr, op.colour.r, op.colour.g, op.colour.b);
    switch (op.kind) {
        case Op::text: {
            cairo_select_font_face(cr, font, CAIRO_FONT_SLANT_NORMAL,
                                   op.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, op.size);
            double x = op.x;
            if (op.align != Align::left) {
                cairo_text_extents_t e;
                cairo_text_extents(cr, op.content.c_str(), &e);
                x -= op.align == Align::right ? e.x_advance : e.x_advance / 2;
            }
            cairo_move_to(cr, x, op.y);
            cairo_show_text(cr, op.content.c_str());
            break;
        }
        case Op::fill:
            cairo_rectangle(cr, op.x, op.y, op.w, op.h);
            cairo_fill(cr);
            break;
        case Op::frame:
            cairo_set_line_width(cr, 0.8);
            cairo_rectangle(cr, op.x, op.y, op.w, op.h);
            cairo_stroke(cr);
            break;
        case Op::line:
            cairo_set_line_width(cr, 0.5);
            cairo_move_to(cr, op.x, op.y);
            cairo_line_to(cr, op.x + op.w, op.y);
            cairo_stroke(cr);
            break;
    }
}

}  // namespace

std::string render_pdf(const ReturnDocument& document, std::int64_t created_ms) {
    std::string out;
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_pdf_surface_create_for_stream(append, &out, page_width, page_height));
    const std::string title = "Einkommensteuererklärung " + std::to_string(document.year) + " – Vorschau";
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quorvanta");
    {
        // The context is destroyed at the end of this block, before `cairo_surface_finish` flushes
        // the rest of the output.
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        const auto pages = Layout(cr.get(), document).pages(created_ms);
        // The separators appear only when the name or the tax id is present.
        const std::string owner = document.taxpayer.empty() ? std::string() : document.taxpayer + "  ·  ";
        const std::string id = document.tax_id.empty() ? std::string() : "IdNr. " + document.tax_id + "  ·  ";
        for (std::size_t i = 0; i < pages.size(); ++i) {
            for (const auto& op : pages[i]) draw(cr.get(), op);
            draw(cr.get(), {Op::line, margin, footer_top + 8, content_width, 0, "", 0, false, rule});
            draw(cr.get(), {Op::text, margin, footer_top + 22, 0, 0,
                            owner + id + "Vorschau – nicht zur Abgabe", 7.5, false, muted});
            draw(cr.get(), {Op::text, page_width - margin, footer_top + 22, 0, 0,
                            "Seite " + std::to_string(i + 1) + " von " + std::to_string(pages.size()), 7.5,
                            false, muted, Align::right});
            cairo_show_page(cr.get());
        }
        // The error is read from the context once every page has been shown.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("PDF drawing failed: ") +
                                     cairo_status_to_string(cairo_status(cr.get())));
    }
    cairo_surface_finish(surface.get());
    // A failure while finishing shows up only in the surface status, so it is checked after the
    // context's status.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PDF could not be finished");
    return out;
}

}  // namespace qv::submission
