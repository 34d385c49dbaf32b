// The quick check: rules over a snapshot that find answers which do not fit together (hints) or that
// may cost the taxpayer (tips). Each finding names the tasks where the answers can be changed.
#pragma once

#include <string>
#include <vector>

#include "chat/content.hpp"
#include "submission/snapshots.hpp"

namespace qv::submission {

struct Finding {
    std::string title;
    std::string description;
    std::vector<std::string> task_ids;  // the tasks to look at, most relevant first
};

struct Findings {
    std::vector<Finding> hints;
    std::vector<Finding> tips;
};

Findings check_plausibility(const Snapshot& snapshot, chat::Lang lang);

// Weekdays (Monday to Friday) in the employment periods of `year` given as "DD.MM." spans, each day
// counted once; the whole year when no period is known.
int weekdays_employed(int year, const chat::Facts& facts);

}  // namespace qv::submission
