// Service configuration: command-line flags, each with a matching environment variable (a flag wins).
// `--help` lists them. Defaults run on one machine with no set-up.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct DemoAccount {
    std::string email;
    std::string password;
};

struct Config {
    std::string listen_host = "127.0.0.1";
    std::uint16_t listen_port = 8080;
    std::string database_url;  // "sqlite:PATH" or "postgresql://..."
    std::string outbox_dir;
    std::string
        smtp_url;  // "smtp://HOST:PORT" or "smtps://USER:PASSWORD@HOST"; empty: mail and SMS go to outbox_dir
    std::string mail_from = "Quorvanta <noreply@quorvanta.de>";
    std::string sms_gateway;  // mail domain of the SMS gateway: an SMS to +49170... goes to 49170...@DOMAIN
    std::vector<std::string> cors_origins;
    std::string environment = "local";  // "production" forbids development-only settings
    unsigned threads = 0;               // 0: one per processor
    std::string log_level = "info";
    std::size_t body_limit = 1024 * 1024;
    std::size_t document_limit = 10 * 1024 * 1024;  // largest uploaded document
    std::chrono::seconds request_timeout{30};
    std::string oauth_client_id = "vxwfpvqxs-gsrszsk-dumkoj";
    std::chrono::seconds access_token_ttl{3600};
    std::chrono::seconds refresh_token_ttl{std::chrono::hours(24 * 90)};
    std::chrono::seconds refresh_grace{30};  // a just-rotated refresh token still gets its pair this long
    std::chrono::milliseconds throttle_base_delay{1000};
    std::string client_config_path;  // JSON with the remote configuration keys; empty: built-in defaults
    std::string public_base_url = "https://app.quorvanta.de";  // links in mails
    std::optional<DemoAccount> demo_account;
    std::string places_data_path;  // the place index (places/README.md); empty: the one this build ships
    std::string geocoder_url;      // an external geocoding service; empty: the place index answers

    bool production() const { return environment == "production" || environment == "prod"; }
};

struct ConfigResult {
    Config config;
    bool help = false;  // --help was given: print `usage` and exit 0
    std::string error;  // non-empty: print it and `usage`, exit 2
    std::string usage;
};

// `environment` lists NAME=VALUE entries (as in environ).
ConfigResult parse_config(int argc, const char* const* argv, const char* const* environment);

std::string default_data_dir(const char* const* environment);

}  // namespace qv
