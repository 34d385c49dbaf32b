// The service's domains. A new domain adds its line here (see core/module.hpp).
#include "account/module.hpp"
#include "auth/module.hpp"
#include "chat/module.hpp"
#include "core/module.hpp"
#include "documents/module.hpp"
#include "help/module.hpp"
#include "places/module.hpp"
#include "tax/tax_module.hpp"

namespace qv {

std::vector<Module> all_modules() {
    std::vector<Module> modules;
    modules.push_back(auth::auth_module());
    modules.push_back(account::account_module());
    modules.push_back(documents::documents_module());
    modules.push_back(chat::chat_module());
    modules.push_back(tax::tax_module(chat::interview_case_source()));
    modules.push_back(places::places_module());
    modules.push_back(help::help_module());
    return modules;
}

}  // namespace qv
