// How a link of the registered URL scheme is handed to the page.
#pragma once

#include <QString>

namespace qv {

// The page strips "<identifier>:/" from a link and matches the rest against its route patterns, so a link
// in the registered scheme ("quorvanta://i/ABC") is rewritten to "<identifier>://i/ABC" and reaches the page
// as the path "/i/ABC". Other links (and the empty link of a plain second start) pass unchanged.
QString pageLinkFromSchemeLink(const QString& link, const QString& urlScheme, const QString& identifier);

// Links carry sign-in and confirmation codes in their query: logs show only the part before it.
QString linkForLog(const QString& link);

}  // namespace qv
