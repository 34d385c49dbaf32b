// The service's domains. A new domain adds its line here (see core/module.hpp).
#include "account/module.hpp"
#include "auth/module.hpp"
#include "chat/module.hpp"
#include "core/module.hpp"
#include "documents/module.hpp"
#include "help/module.hpp"
#include "places/module.hpp"
#include "submission/module.hpp"
#include "tax/tax_module.hpp"

namespace qv {

std::vector<Module> all_modules() {
    std::vector<Module> modules;
    modules.push_back(auth::auth_module());
    modules.push_back(account::account_module());
    modules.push_back(documents::documents_module());
    // The interview and the review read the same content.
    auto content = std::make_shared<const chat::Catalog>(chat::Catalog::load(chat::default_content_dir()));
    modules.push_back(chat::chat_module(content));
    modules.push_back(tax::tax_module(chat::interview_case_source(), submission::kept_calculations()));
    modules.push_back(submission::submission_module(content));
    modules.push_back(places::places_module());
    modules.push_back(help::help_module());
    return modules;
}

}  // namespace qv
