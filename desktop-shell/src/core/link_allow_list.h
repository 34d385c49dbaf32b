// Which links the page may hand to the system's handler.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace qv {

class LinkAllowList final {
public:
    explicit LinkAllowList(const QString& pattern);
    bool allows(const QString& link) const;

private:
    QRegularExpression pattern_;
};

}  // namespace qv
