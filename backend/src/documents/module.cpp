#include "documents/module.hpp"

#include <boost/json/object.hpp>
#include <charconv>

#include "documents/documents.hpp"
#include "documents/file_type.hpp"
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

std::string_view uploaded_file(const Request& req, const std::vector<http::FormPart>& parts) {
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
    if (file->data.empty()) throw http::bad_request(req.text("Die Datei ist leer.", "The file is empty."));
    return file->data;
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
                router.add(Method::get, "documents/{id}", Access::user,
                           [&ctx](Request& req) { return fetch(req, ctx); });
                router.add(Method::del, "documents/{id}", Access::user,
                           [&ctx](Request& req) { return remove(req, ctx); });
            }};
}

}  // namespace qv::documents
