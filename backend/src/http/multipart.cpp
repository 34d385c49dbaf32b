/*
 * Parses multipart/form-data bodies into FormParts without copying their contents: each part's
 * data is a view into req.body and stays valid only while the request lives. multipart_form checks
 * the media type, takes the boundary from Content-Type with header_parameter, then walks the body
 * one delimiter at a time. For each part it reads the header lines, then ends the data at the next
 * CRLF plus delimiter. Any deviation throws a 400 through bad_request; a different media type
 * throws a 415.
 */
#include "http/multipart.hpp"

#include <algorithm>
#include <cctype>

#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::http {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The parameter `key` of a header value such as `form-data; name="file"; filename="a.pdf"`.
std::optional<std::string> header_parameter(std::string_view value, std::string_view key) {
    // The first item (the media type or disposition) is skipped by starting after the first ';'.
    // Each pass looks at one ';'-separated item, and keys are compared lowercased, so callers must
    // pass key in lowercase.
    std::size_t pos = value.find(';');
    while (pos != std::string_view::npos) {
        value.remove_prefix(pos + 1);
        auto item = trim(value.substr(0, value.find(';')));
        auto eq = item.find('=');
        if (eq != std::string_view::npos && lower(trim(item.substr(0, eq))) == key) {
            auto v = trim(item.substr(eq + 1));
            if (v.size() >= 2 && v.front() == '"') {
                // A quoted value may hold ';': take it up to its closing quote.
                auto whole = trim(value);
                // Example: for `form-data; name="a;b"` the item is cut at the ';' to `name="a`.
                // The search therefore restarts on `name="a;b"`, finds quotes at 5 and 9, and
                // returns `a;b`.
                auto start = whole.find('"');
                auto end = whole.find('"', start + 1);
                // An unclosed quote yields no value, and callers then treat the parameter as
                // missing.
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(whole.substr(start + 1, end - start - 1));
            }
            return std::string(v);
        }
        pos = value.find(';');
    }
    return std::nullopt;
}

}  // namespace

std::vector<FormPart> multipart_form(const Request& req) {
    const auto type = req.headers.get("Content-Type").value_or("");
    // Only the media type before any ';' is compared, ignoring case and surrounding blanks.
    if (lower(trim(type.substr(0, type.find(';')))) != "multipart/form-data")
        throw Error(415, req.text("Erwartet wird ein Formular mit Datei (multipart/form-data).",
                                  "Expected a form with a file (multipart/form-data)."));
    const auto boundary = header_parameter(type, "boundary");
    const auto malformed = [&] {
        return bad_request(req.text("Das Formular ist fehlerhaft aufgebaut.", "The form is malformed."));
    };
    // The limit of 70 characters is the boundary length cap of RFC 2046.
    if (!boundary || boundary->empty() || boundary->size() > 70) throw malformed();

    const std::string_view body = req.body;
    const std::string delimiter = "--" + *boundary;
    // The body must begin with the delimiter itself; a preamble before it is rejected.
    if (!body.starts_with(delimiter)) throw malformed();
    std::vector<FormPart> parts;
    std::size_t pos = delimiter.size();
    for (;;) {
        // After each delimiter comes either "--", which closes the form (anything after it is
        // ignored), or CRLF, which starts a new part.
        if (body.substr(pos).starts_with("--")) return parts;  // the closing delimiter
        if (!body.substr(pos).starts_with("\r\n")) throw malformed();
        pos += 2;
        const auto header_end = body.find("\r\n\r\n", pos);
        if (header_end == std::string_view::npos) throw malformed();
        FormPart part;
        bool disposition = false;
        for (auto headers = body.substr(pos, header_end - pos); !headers.empty();) {
            // The last header line has no CRLF of its own, so the end of the remaining text stands
            // in for it.
            const auto line_end = std::min(headers.find("\r\n"), headers.size());
            const auto line = headers.substr(0, line_end);
            headers.remove_prefix(std::min(line_end + 2, headers.size()));
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) throw malformed();
            const auto name = lower(trim(line.substr(0, colon)));
            const auto value = trim(line.substr(colon + 1));
            // Header values must be valid UTF-8 so field names and filenames reach handlers as
            // proper text.
            if (!is_valid_utf8(value)) throw malformed();
            if (name == "content-disposition") {
                if (lower(trim(value.substr(0, value.find(';')))) != "form-data") throw malformed();
                auto field = header_parameter(value, "name");
                if (!field) throw malformed();
                part.name = std::move(*field);
                // A part without a filename is a plain field. A repeated Content-Disposition
                // overwrites the earlier one.
                part.filename = header_parameter(value, "filename");
                disposition = true;
            } else if (name == "content-type") {
                part.content_type = lower(value);
            }
        }
        // Every part needs a Content-Disposition, because it carries the field name.
        if (!disposition) throw malformed();
        const auto data_start = header_end + 4;
        // The CRLF before the next delimiter belongs to the delimiter, not the data. Part data
        // therefore can never contain CRLF followed by the delimiter.
        const auto next = body.find("\r\n" + delimiter, data_start);
        if (next == std::string_view::npos) throw malformed();
        part.data = body.substr(data_start, next - data_start);
        parts.push_back(std::move(part));
        // Moves pos onto the "--" or CRLF after the delimiter. Example with boundary "X": for data
        // "hi" followed by "\r\n--X--", next points at the CR, pos = next + 2 + 3 lands on "--",
        // and the loop returns.
        pos = next + 2 + delimiter.size();
    }
}

}  // namespace qv::http
