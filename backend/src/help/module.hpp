// The help documents (content/{topic}.json), plugged into the service.
#pragma once

#include "core/module.hpp"

namespace qv::help {

Module help_module();

}  // namespace qv::help
