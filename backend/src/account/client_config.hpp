// Remote configuration served to clients (the six switch groups the client reads at start) and the
// oldest client version that may still run, both from the service's configuration file.
//
// The file is a JSON object; each of the six keys is optional and overlays the defaults field by field:
//   {"companion": {"enabled": true}, "forcedUpdateBelow": "3.0.0"}
#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv::account {

struct ClientConfig {
    boost::json::object remote;                      // exactly the six keys
    std::optional<std::string> forced_update_below;  // clients older than this must update

    // "none" or "forced" for a client of `app_version` (an unreadable version is not forced).
    std::string update_type(std::string_view app_version) const;
};

ClientConfig default_client_config();

// Reads the file (empty path: the defaults). Throws std::runtime_error naming the fault for an
// unreadable file, invalid JSON, an unknown key or a value of the wrong type.
ClientConfig load_client_config(const std::string& path);

}  // namespace qv::account
