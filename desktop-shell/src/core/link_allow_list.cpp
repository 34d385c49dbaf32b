/*
 * Wraps one regular expression; match() searches anywhere in the link, so only the pattern's own
 * anchors fix where a match starts.
 */
#include "core/link_allow_list.h"

namespace qv {

LinkAllowList::LinkAllowList(const QString& pattern) : pattern_(pattern) {
    Q_ASSERT_X(pattern_.isValid(), "LinkAllowList", qPrintable(pattern_.errorString()));
}

bool LinkAllowList::allows(const QString& link) const {
    return pattern_.match(link).hasMatch();
}

}  // namespace qv
