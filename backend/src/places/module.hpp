// Place search, geocoding and map pictures (maps/...), plugged into the service.
#pragma once

#include "core/module.hpp"

namespace qv::places {

Module places_module();

}  // namespace qv::places
