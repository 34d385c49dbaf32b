/*
 * Serves the submission routes for a user's tax year. `validate` takes the current snapshot of the
 * year in a write transaction, stores it when it is new, and answers with its id and PDF path.
 * `pdf` reads a stored snapshot back and returns it rendered as Base64. `plausibility_check` reads
 * the current snapshot without storing it and turns its findings into hints and tips carrying task
 * titles. The snapshot errors `NotReady` and `CannotCompute` become localized HTTP errors, and
 * `kept_calculations` lets tax lookups with a submit id read the calculation stored with a
 * snapshot.
 */
#include "submission/module.hpp"

#include <sodium.h>

#include "http/errors.hpp"
#include "submission/pdf.hpp"
#include "submission/plausibility.hpp"
#include "submission/return_form.hpp"
#include "submission/snapshot_taking.hpp"

namespace qv::submission {

namespace json = boost::json;
using http::Access;
using http::Method;
using http::Request;
using http::Response;

namespace {

// Any language other than English falls back to German.
chat::Lang lang_of(const Request& req) {
    return req.language == http::Language::en ? chat::Lang::en : chat::Lang::de;
}

// Falls back to the raw task id when the year or the task is not in the catalog, so every open
// task is still named.
std::string task_title(const chat::Catalog& catalog, int year, const std::string& task_id, chat::Lang lang) {
    const chat::YearContent* content = catalog.year(year);
    const chat::Task* task = content != nullptr ? content->task(task_id) : nullptr;
    return task != nullptr ? task->title.in(lang) : task_id;
}

std::string base64(std::string_view bytes) {
    // `sodium_base64_encoded_len` counts a terminating NUL, so the buffer is one byte longer than
    // the text. For example, 3 bytes give a length of 5: four characters plus the NUL.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

http::Error year_not_found(const Request& req) {
    return http::not_found(req.text("Dieses Steuerjahr gibt es nicht.", "This tax year does not exist."));
}

Response validate(const Request& req, ServiceContext& ctx, const chat::Catalog& catalog,
                  const std::string& year_id) {
    const auto& user = req.authenticated_user();
    std::optional<std::string> submit_id;
    try {
        // Computing and inserting happen in one write transaction. A `nullopt` from the lambda
        // ends as `year_not_found` below.
        submit_id = ctx.db.write([&](store::Transaction& tx) -> std::optional<std::string> {
            auto current = current_snapshot(tx, catalog, user, year_id, true);
            if (!current) return std::nullopt;
            // Only a snapshot not marked as kept is inserted; its id is returned either way.
            if (!current->kept) insert_snapshot(tx, current->snapshot);
            return current->snapshot.id;
        });
    } catch (const NotReady& e) {
        // Titles are joined with ", ", so open tasks a and b read "A, B", using catalog titles
        // where they exist.
        std::string titles;
        for (const auto& id : e.task_ids())
            titles += (titles.empty() ? "" : ", ") + task_title(catalog, e.tax_year(), id, lang_of(req));
        throw http::conflict(
            req.text("Die Steuererklärung ist noch nicht vollständig. Offen: " + titles + ".",
                     "The return is not complete yet. Still open: " + titles + "."));
    } catch (const CannotCompute& e) {
        // The field named by the exception is quoted in both languages.
        throw http::unprocessable(
            req.text("Einige Angaben passen nicht zusammen (" + e.field() + "). Bitte prüfe sie.",
                     "Some answers contradict each other (" + e.field() + "). Please check them."));
    }
    if (!submit_id) throw year_not_found(req);
    return Response::json(
        json::object{{"submitId", *submit_id},
                     {"pdfDownloadUrl", "v2/years/" + year_id + "/submissions/" + *submit_id + "/pdf"}});
}

// A legacy year is validated through its bot, whose id is the year's. The client's request pipeline
// sends query keys in snake case; the camel-case form is the field's own name.
Response validate_bot(const Request& req, ServiceContext& ctx, const chat::Catalog& catalog) {
    auto bot_id = req.query_param("bot_id");
    if (!bot_id) bot_id = req.query_param("botId");
    // An empty value counts as missing, just like an absent key.
    if (!bot_id || bot_id->empty())
        throw http::bad_request(req.text("Es fehlt der Chat (botId).", "The chat (botId) is missing."));
    return validate(req, ctx, catalog, *bot_id);
}

Response pdf(const Request& req, ServiceContext& ctx, const chat::Catalog& catalog) {
    const auto snapshot = ctx.db.read([&](store::Transaction& tx) {
        // The lookup is scoped to the authenticated user plus the year and submit ids from the
        // path.
        return find_snapshot(tx, req.authenticated_user(), req.param("yearId"), req.param("submitId"));
    });
    if (!snapshot)
        throw http::not_found(req.text("Diese Version der Steuererklärung gibt es nicht.",
                                       "This version of the return does not exist."));
    const auto document = return_document(*snapshot, catalog.year(snapshot->tax_year));
    // The PDF bytes are Base64-encoded so they fit in a JSON string. The snapshot's creation time
    // becomes the date printed in the document.
    return Response::json(json::object{{"data", base64(render_pdf(document, snapshot->created_ms))},
                                       {"filename", preview_filename(snapshot->tax_year)}});
}

// Each finding becomes an object with its title and description, plus a `references` list of
// `{title, id}` for its tasks.
json::array issues(const std::vector<Finding>& findings, const chat::Catalog& catalog, int year,
                   chat::Lang lang) {
    json::array out;
    for (const auto& f : findings) {
        json::array references;
        for (const auto& id : f.task_ids)
            references.push_back(json::object{{"title", task_title(catalog, year, id, lang)}, {"id", id}});
        out.push_back(json::object{
            {"title", f.title}, {"description", f.description}, {"references", std::move(references)}});
    }
    return out;
}

Response plausibility_check(const Request& req, ServiceContext& ctx, const chat::Catalog& catalog) {
    std::optional<CurrentSnapshot> current;
    try {
        // Unlike `validate`, this read only computes the snapshot and never stores it.
        current = ctx.db.read([&](store::Transaction& tx) {
            return current_snapshot(tx, catalog, req.authenticated_user(), req.param("yearId"), false);
        });
    } catch (const CannotCompute&) {
        // Answers that contradict each other: the check cannot run, which the client tells as such.
        return Response::json(json::object{{"hints", nullptr}, {"tips", nullptr}});
    }
    if (!current) throw year_not_found(req);
    const auto& s = current->snapshot;
    // The request language is used both for the finding texts and for the task titles.
    const auto findings = check_plausibility(s, lang_of(req));
    return Response::json(json::object{{"hints", issues(findings.hints, catalog, s.tax_year, lang_of(req))},
                                       {"tips", issues(findings.tips, catalog, s.tax_year, lang_of(req))}});
}

}  // namespace

Module submission_module(std::shared_ptr<const chat::Catalog> catalog) {
    // The handlers hold `ctx` by reference, so the `ServiceContext` must outlive the router. Each
    // handler also holds its own copy of the `catalog` pointer, which keeps the catalog alive.
    return {"submission", snapshot_migrations(), [catalog](http::Router& router, ServiceContext& ctx) {
                router.add(Method::post, "v2/years/{yearId}/submissions/validate", Access::user,
                           [&ctx, catalog](Request& req) {
                               return validate(req, ctx, *catalog, req.param("yearId"));
                           });
                // This is the legacy route: the year id comes from a query parameter rather than
                // the path.
                router.add(Method::post, "users/{uid}/validate", Access::owner,
                           [&ctx, catalog](Request& req) { return validate_bot(req, ctx, *catalog); });
                router.add(Method::get, "v2/years/{yearId}/submissions/{submitId}/pdf", Access::user,
                           [&ctx, catalog](Request& req) { return pdf(req, ctx, *catalog); });
                router.add(Method::get, "v2/years/{yearId}/plausibilitycheck", Access::user,
                           [&ctx, catalog](Request& req) { return plausibility_check(req, ctx, *catalog); });
            }};
}

tax::VersionSource kept_calculations() {
    return [](ServiceContext& ctx, const tax::CaseQuery& query,
              tax::Language language) -> std::optional<json::value> {
        // Only task-based years queried with a submit id are answered here; anything else gets
        // `nullopt`.
        if (query.kind != tax::YearKind::taskBased || !query.submitId) return std::nullopt;
        auto snapshot = ctx.db.read([&](store::Transaction& tx) {
            return find_snapshot(tx, query.userId, query.id, *query.submitId);
        });
        if (!snapshot) return std::nullopt;
        // Moves out the stored calculation in the requested language; any language other than
        // English gets the German one.
        return language == tax::Language::en ? std::move(snapshot->calculation_en)
                                             : std::move(snapshot->calculation_de);
    };
}

}  // namespace qv::submission
