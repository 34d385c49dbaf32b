// The review of a finished year: the pending submission and what the user checks before sending.
//
//   POST v2/years/{yearId}/submissions/validate          snapshot of the year → submitId, pdfDownloadUrl
//   GET  v2/years/{yearId}/submissions/{submitId}/pdf    the return as a PDF → data (Base64), filename
//   GET  v2/years/{yearId}/plausibilitycheck             the quick check → hints, tips
#pragma once

#include <memory>

#include "chat/content.hpp"
#include "core/module.hpp"
#include "tax/tax_module.hpp"

namespace qv::submission {

// `catalog`: the interview content the years were answered with (task titles, tax offices).
Module submission_module(std::shared_ptr<const chat::Catalog> catalog);

// The calculation kept with each snapshot, for `taxcalc` with a submit id.
tax::VersionSource kept_calculations();

}  // namespace qv::submission
