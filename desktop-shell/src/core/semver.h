// Semantic versions as the updater compares them (precedence per semver 2.0; build metadata ignored).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

struct SemVer {
    quint64 major = 0;
    quint64 minor = 0;
    quint64 patch = 0;
    QStringList preRelease;

    static std::optional<SemVer> parse(const QString& text);
};

// Negative, zero or positive as a orders before, with or after b.
int compare(const SemVer& a, const SemVer& b);

}  // namespace qv
