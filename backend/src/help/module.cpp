/*
 * Registers the "help" module, whose setup loads the shipped help library once and adds its route;
 * a faulty help folder throws during setup.
 */
#include "help/module.hpp"

#include <spdlog/spdlog.h>

#include "help/routes.hpp"

namespace qv::help {

Module help_module() {
    return {"help", {}, [](http::Router& router, ServiceContext&) {
                auto library =
                    std::make_shared<const HelpLibrary>(HelpLibrary::load(HelpLibrary::shipped_folder()));
                spdlog::info("help: {} topics in German and English", library->topic_count());
                add_routes(router, library);
            }};
}

}  // namespace qv::help
