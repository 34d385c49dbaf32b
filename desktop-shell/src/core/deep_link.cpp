/*
 * Rewrites links of the registered scheme into the form the page routes on, and cuts the query
 * from links before they are logged.
 */
#include "core/deep_link.h"

namespace qv {

QString pageLinkFromSchemeLink(const QString& link, const QString& urlScheme, const QString& identifier) {
    const QString prefix = urlScheme + QLatin1Char(':');
    if (!link.startsWith(prefix, Qt::CaseInsensitive)) return link;
    QString rest = link.mid(prefix.size());
    while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
    return identifier + QLatin1String("://") + rest;
}

QString linkForLog(const QString& link) {
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    return query < 0 ? link : link.left(query) + QStringLiteral("?…");
}

}  // namespace qv
