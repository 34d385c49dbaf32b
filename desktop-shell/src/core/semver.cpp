/*
 * Turns version text into three numbers and a list of pre-release identifiers, and orders two
 * versions. parse matches the whole trimmed text against one pattern that captures the numbers and
 * the pre-release part; build metadata is matched but not captured. compare uses the numbers
 * first, then the pre-release lists identifier by identifier.
 */
#include "core/semver.h"

#include <QRegularExpression>

namespace qv {

std::optional<SemVer> SemVer::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?$)"));
    // Surrounding whitespace is trimmed; leading zeros in the three numbers fail the pattern.
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    SemVer v;
    bool ok = true;
    // toULongLong fails on values past 64 bits, so such a version parses to nothing.
    v.major = m.captured(1).toULongLong(&ok);
    if (!ok) return std::nullopt;
    v.minor = m.captured(2).toULongLong(&ok);
    if (!ok) return std::nullopt;
    v.patch = m.captured(3).toULongLong(&ok);
    if (!ok) return std::nullopt;
    if (m.hasCaptured(4)) v.preRelease = m.captured(4).split(QLatin1Char('.'));
    return v;
}

namespace {
// Two numeric identifiers compare by value, so "2" precedes "11"; two textual ones compare
// case-sensitively.
int compareIdentifier(const QString& a, const QString& b) {
    bool aNumeric = false;
    bool bNumeric = false;
    const quint64 an = a.toULongLong(&aNumeric);
    const quint64 bn = b.toULongLong(&bNumeric);
    if (aNumeric && bNumeric) return an < bn ? -1 : (an > bn ? 1 : 0);
    if (aNumeric != bNumeric) return aNumeric ? -1 : 1;  // numeric identifiers sort first
    return QString::compare(a, b, Qt::CaseSensitive);
}
}  // namespace

int compare(const SemVer& a, const SemVer& b) {
    for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
        if (x != y) return x < y ? -1 : 1;
    }
    // A pre-release orders before its release.
    if (a.preRelease.isEmpty() || b.preRelease.isEmpty()) {
        // A release gives 1 and a pre-release 0: comparing 1.0.0 with 1.0.0-rc gives 1 - 0 = 1,
        // the release after.
        return int(a.preRelease.isEmpty()) - int(b.preRelease.isEmpty());
    }
    for (qsizetype i = 0; i < std::min(a.preRelease.size(), b.preRelease.size()); ++i) {
        if (const int c = compareIdentifier(a.preRelease[i], b.preRelease[i])) return c < 0 ? -1 : 1;
    }
    // With all shared identifiers equal the longer list orders after, so 1.0.0-alpha precedes
    // 1.0.0-alpha.1.
    return a.preRelease.size() < b.preRelease.size() ? -1
                                                     : (a.preRelease.size() > b.preRelease.size() ? 1 : 0);
}

}  // namespace qv
