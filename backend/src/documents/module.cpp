#include "documents/module.hpp"

#include <boost/json/object.hpp>
#include <charconv>

#include "documents/documents.hpp"
#include "documents/file_type.hpp"
#include "documents/recognition.hpp"
#include "documents/statement_reader.hpp"
#include "http/errors.hpp"
#include "http/multipart.hpp"

namespace qv::documents {

namespace {

using http::Access;
using http::Method;
using http::Request;
using http::Response;

// Room for the multipart framing around the file and the small fields clients send beside it.
constexpr std::size_t form_overhead = 64 * 1024;

std::int64_t document_id(const Request& req) {
    const auto& text = req.param("id");
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id <= 0)
        throw http::not_found(req.text("Dokument nicht gefunden.", "Document not found."));
    return id;
}

// The one "file" field of a form; an empty file is the caller's to judge.
std::string_view file_field(const Request& req, const std::vector<http::FormPart>& parts) {
    const http::FormPart* file = nullptr;
    for (const auto& part : parts)
        if (part.name == "file") {
            if (file)
                throw http::bad_request(req.text("Bitte lade eine Datei nach der anderen hoch.",
                                                 "Please upload one file at a time."));
            file = &part;
        }
    if (!file)
        throw http::bad_request(
            req.text("Das Formular enthält keine Datei (\"file\").", "The form holds no file (\"file\")."));
    return file->data;
}

std::string_view uploaded_file(const Request& req, const std::vector<http::FormPart>& parts) {
    const auto data = file_field(req, parts);
    if (data.empty()) throw http::bad_request(req.text("Die Datei ist leer.", "The file is empty."));
    return data;
}

// "10 MB", "4 KB": how the limit reads in a message.
std::string size_text(std::size_t bytes) {
    constexpr std::size_t mb = 1024 * 1024;
    if (bytes >= mb && bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
    if (bytes >= 1024) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " B";
}

Response upload(const Request& req, ServiceContext& ctx) {
    const auto& user = req.authenticated_user();
    const auto parts = http::multipart_form(req);
    const auto bytes = uploaded_file(req, parts);
    if (bytes.size() > ctx.config.document_limit) {
        const auto limit = size_text(ctx.config.document_limit);
        throw http::payload_too_large(
            req.text("Die Datei ist größer als " + limit + ".", "The file is larger than " + limit + "."));
    }
    const auto type = detect_file_type(bytes);
    if (!type)
        throw http::Error(415, req.text("Erlaubt sind Bilder (JPEG, PNG, HEIC) und PDF-Dateien.",
                                        "Only images (JPEG, PNG, HEIC) and PDF files are accepted."));
    const auto id =
        ctx.db.write([&](store::Transaction& tx) { return add_document(tx, user, type->media_type, bytes); });
    return Response::json(boost::json::object{{"id", id}});
}

// A wage tax statement photographed or exported: up to a phone photo's size.
constexpr std::size_t statement_limit = 15 * 1024 * 1024;

int tax_year_field(const Request& req, const std::vector<http::FormPart>& parts) {
    for (const auto& part : parts)
        if (part.name == "taxYear") {
            int year = 0;
            auto [end, ec] = std::from_chars(part.data.data(), part.data.data() + part.data.size(), year);
            if (ec == std::errc() && end == part.data.data() + part.data.size() && year >= 2000 &&
                year <= 2100)
                return year;
            break;
        }
    throw http::bad_request(req.text("Das Steuerjahr (\"taxYear\") fehlt oder ist keine Jahreszahl.",
                                     "The tax year (\"taxYear\") is missing or not a year."));
}

// Problems with the document itself are an answer, not a failed request: the client shows them
// beside the form, which stays fillable by hand. The codes are the ones the client tells apart.
Response statement_problem(int code, std::string message) {
    return Response::json(
        boost::json::object{{"error", boost::json::object{{"code", code}, {"message", std::move(message)}}}});
}

Response text_problem(const Request& req, TextProblem problem) {
    switch (problem) {
        case TextProblem::unsupported_type:
            // The client recognises this case by its exact wording, so it is not translated.
            return statement_problem(422, "Unsupported document type");
        case TextProblem::several_pages:
            return statement_problem(450, req.text("Das Dokument hat mehr als eine Seite.",
                                                   "The document has more than one page."));
        case TextProblem::timed_out:
            return statement_problem(470,
                                     req.text("Das Dokument konnte nicht rechtzeitig ausgewertet werden.",
                                              "The document could not be analysed in time."));
        case TextProblem::busy:
            return statement_problem(
                410,
                req.text("Die Texterkennung ist gerade ausgelastet. Bitte versuche es gleich noch einmal.",
                         "Text recognition is busy right now. Please try again shortly."));
        case TextProblem::unreadable:
            break;
    }
    return statement_problem(
        460, req.text("Das Dokument konnte nicht gelesen werden.", "The document could not be read."));
}

Response recognise_statement(const Request& req) {
    const auto parts = http::multipart_form(req);
    const auto bytes = file_field(req, parts);
    const auto tax_year = tax_year_field(req, parts);
    if (bytes.empty()) return statement_problem(460, req.text("Die Datei ist leer.", "The file is empty."));
    if (bytes.size() > statement_limit) {
        const auto limit = size_text(statement_limit);
        return statement_problem(413, req.text("Die Datei ist größer als " + limit + ".",
                                               "The file is larger than " + limit + "."));
    }
    const auto type = detect_file_type(bytes);
    if (!type) return text_problem(req, TextProblem::unsupported_type);
    auto text = document_text(bytes, *type, {});
    if (const auto* problem = std::get_if<TextProblem>(&text)) return text_problem(req, *problem);

    const auto values = read_statement(std::get<std::string>(text));
    if (!values.titled && !values.amounts.contains("3"))
        return statement_problem(422, req.text("Das Dokument scheint keine Lohnsteuerbescheinigung zu sein.",
                                               "The document does not seem to be a wage tax statement."));
    if (values.tax_year && *values.tax_year != tax_year) {
        const auto found = std::to_string(*values.tax_year);
        const auto asked = std::to_string(tax_year);
        return statement_problem(
            480, req.text("Die Bescheinigung gilt für " + found + ", gefragt ist " + asked + ".",
                          "The statement is for " + found + ", but " + asked + " is asked for."));
    }
    if (values.amounts.empty()) return text_problem(req, TextProblem::unreadable);

    boost::json::object result;
    for (const auto& [line, cents] : values.amounts) result["line" + line] = decimal_text(cents);
    boost::json::object answer{{"result", std::move(result)}};
    if (values.period_from && values.period_to)
        answer["period"] = boost::json::object{{"from", *values.period_from}, {"to", *values.period_to}};
    return Response::json(std::move(answer));
}

Response fetch(const Request& req, ServiceContext& ctx) {
    const auto id = document_id(req);
    auto document =
        ctx.db.read([&](store::Transaction& tx) { return find_document(tx, req.authenticated_user(), id); });
    if (!document) throw http::not_found(req.text("Dokument nicht gefunden.", "Document not found."));
    Response res;
    res.headers.set("Content-Type", document->media_type);
    res.headers.set("X-Content-Type-Options", "nosniff");
    const auto type = detect_file_type(document->bytes);
    res.headers.set("Content-Disposition", "inline; filename=\"document-" + std::to_string(id) + "." +
                                               std::string(type ? type->extension : "bin") + "\"");
    res.body = std::move(document->bytes);
    return res;
}

Response remove(const Request& req, ServiceContext& ctx) {
    const auto id = document_id(req);
    if (!ctx.db.write(
            [&](store::Transaction& tx) { return delete_document(tx, req.authenticated_user(), id); }))
        throw http::not_found(req.text("Dokument nicht gefunden.", "Document not found."));
    return Response::no_content();
}

}  // namespace

Module documents_module() {
    return {"documents", document_migrations(), [](http::Router& router, ServiceContext& ctx) {
                router.add(Method::post, "documents", Access::user,
                           [&ctx](Request& req) { return upload(req, ctx); });
                router.allow_body(Method::post, "documents", ctx.config.document_limit + form_overhead);
                // Recognition runs on the handler pool: it takes up to seconds of processor time.
                router.add(Method::post, "documents/ocr/lstb", Access::user,
                           [](Request& req) { return recognise_statement(req); });
                router.allow_body(Method::post, "documents/ocr/lstb", statement_limit + form_overhead);
                router.add(Method::get, "documents/{id}", Access::user,
                           [&ctx](Request& req) { return fetch(req, ctx); });
                router.add(Method::del, "documents/{id}", Access::user,
                           [&ctx](Request& req) { return remove(req, ctx); });
            }};
}

}  // namespace qv::documents
