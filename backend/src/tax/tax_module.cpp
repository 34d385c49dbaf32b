#include "tax/tax_module.hpp"

#include "http/errors.hpp"
#include "tax/tax_engine.hpp"
#include "tax/tax_json.hpp"

namespace qv::tax {
namespace {

std::optional<std::string> submitIdOf(const http::Request& req) {
    // The client sends query keys in snake case; the camel-case form is the record's field name. An
    // empty value is how some clients send an absent one: the current state.
    auto id = req.query_param("submit_id");
    if (!id) id = req.query_param("submitId");
    if (id && id->empty()) return std::nullopt;
    return id;
}

http::Response calculation(ServiceContext& context, const CaseSource& source, const VersionSource& versions,
                           http::Request& req, YearKind kind, std::string_view idParam) {
    const CaseQuery query{req.authenticated_user(), kind, req.param(idParam), submitIdOf(req)};
    const Language language = req.language == http::Language::en ? Language::en : Language::de;
    if (query.submitId && versions) {
        std::optional<boost::json::value> kept = versions(context, query, language);
        if (!kept)
            throw http::not_found(req.text("Diese Version der Steuererklärung gibt es nicht.",
                                           "This version of the return does not exist."));
        return http::Response::json(std::move(*kept));
    }
    const std::optional<TracedCase> traced = source(context, query);
    if (!traced)
        throw http::not_found(req.text("Dieses Steuerjahr gibt es nicht.", "This tax year does not exist."));
    TaxResult result;
    try {
        result = compute(traced->taxCase);
    } catch (const TaxInputError& e) {
        // Mostly a year whose interview has not reached the wage statement yet ("persons"); otherwise
        // answers that contradict each other, such as a child too old for the months given, which the
        // engine refuses rather than guess. The field tells support which answer to look at.
        if (e.field() == "persons")
            throw http::unprocessable(req.text("Für die Berechnung fehlen noch Angaben.",
                                               "Some details are still missing for the calculation."));
        throw http::unprocessable(
            req.text("Einige Angaben passen nicht zusammen (" + e.field() + "). Bitte prüfe sie.",
                     "Some answers contradict each other (" + e.field() + "). Please check them."));
    }
    return http::Response::json(taxCalculationResponse(result, language, &traced->origins));
}

}  // namespace

Module tax_module(CaseSource source, VersionSource versions) {
    return {"tax",
            {},
            [source = std::move(source), versions = std::move(versions)](http::Router& router,
                                                                         ServiceContext& context) {
                router.add(http::Method::get, "v2/years/{yearId}/taxcalc", http::Access::user,
                           [&context, source, versions](http::Request& req) {
                               return calculation(context, source, versions, req, YearKind::taskBased,
                                                  "yearId");
                           });
                router.add(http::Method::get, "bots/{botId}/taxcalc", http::Access::user,
                           [&context, source, versions](http::Request& req) {
                               return calculation(context, source, versions, req, YearKind::legacy, "botId");
                           });
            }};
}

}  // namespace qv::tax
