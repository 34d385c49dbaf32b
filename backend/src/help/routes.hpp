// GET content/{topic}.json?lang=de|en over the help library. Shared by module.cpp only.
#pragma once

#include <memory>

#include "help/library.hpp"
#include "http/router.hpp"

namespace qv::help {

void add_routes(http::Router& router, const std::shared_ptr<const HelpLibrary>& library);

}  // namespace qv::help
