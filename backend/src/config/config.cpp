/*
 * Builds the server's Config from environment variables and then command-line flags, both driven
 * by one table of options. Each option ties a flag, a variable name, usage text and an `apply`
 * function that validates a value and stores it, returning an error text or an empty string.
 * `parse_config` applies every variable that is set, lets flags override them, then fills defaults
 * from the data directory and checks options that depend on each other. `usage_text` renders the
 * same table, so help and parsing list the same options.
 */
#include "config/config.hpp"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>

namespace qv {

namespace {

// `environment` is a null-terminated array of "NAME=value" entries. A variable set to an empty
// value returns the same empty string as an unset one.
std::string env_value(const char* const* environment, std::string_view name) {
    if (!environment) return {};
    for (auto* e = environment; *e; ++e) {
        std::string_view entry(*e);
        // The size check keeps `entry[name.size()]` in range, and requiring '=' right after the
        // name stops `QV_ENV` from matching an entry such as `QV_ENVX=...`.
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
    }
    return {};
}

// Splits at commas and trims spaces, but not tabs, from each item, dropping empty items: " a, b,,c
// " gives {"a", "b", "c"}.
std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        auto comma = text.find(',');
        auto item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// Succeeds only when the whole text is a number that fits `T`: "", "12x", " 12" and an overflowing
// value all fail. After a partial parse such as "12x", `out` already holds 12, but every caller
// reports an error when this returns false.
template <class T>
bool parse_number(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// `repeatable` marks an option whose flag may be given several times, its values adding up.
struct Option {
    std::string flag;
    std::string env;
    std::string argument;  // empty: a switch without value
    std::string help;
    std::function<std::string(Config&, const std::string&)> apply;  // returns an error text or ""
    bool repeatable = false;
};

// "0", "-5" and "abc" are all refused.
std::string seconds_option(std::chrono::seconds& target, const std::string& value) {
    long long n = 0;
    if (!parse_number(value, n) || n <= 0) return "must be a positive number of seconds";
    target = std::chrono::seconds(n);
    return {};
}

// The table's order is the order of the usage text and the order in which environment variables
// are applied.
std::vector<Option> options() {
    return {
        {"--listen", "QV_LISTEN", "HOST:PORT", "address to serve on (default 127.0.0.1:8080)",
         [](Config& c, const std::string& v) -> std::string {
             // Splitting at the last colon lets a bracketed IPv6 host through: "[::1]:8080" gives
             // host "[::1]" and port 8080. An empty host (":8080") and an empty port ("host:") are
             // both refused.
             auto colon = v.rfind(':');
             if (colon == std::string::npos || colon == 0) return "must be HOST:PORT";
             // Ports 0 through 65535 are accepted.
             unsigned port = 0;
             if (!parse_number(std::string_view(v).substr(colon + 1), port) || port > 65535)
                 return "has an invalid port";
             c.listen_host = v.substr(0, colon);
             // The brackets are stripped only when something lies between them, so "[::1]" becomes
             // "::1" and "[]" stays as written.
             if (c.listen_host.size() > 2 && c.listen_host.front() == '[' && c.listen_host.back() == ']')
                 c.listen_host = c.listen_host.substr(1, c.listen_host.size() - 2);
             c.listen_port = static_cast<std::uint16_t>(port);
             return {};
         }},
        {"--database", "QV_DATABASE", "URL",
         "sqlite:PATH (default: in the user's data directory) or postgresql://...",
         [](Config& c, const std::string& v) -> std::string {
             if (!v.starts_with("sqlite:") && !v.starts_with("postgresql://") &&
                 !v.starts_with("postgres://"))
                 return "must start with sqlite: or postgresql://";
             c.database_url = v;
             return {};
         }},
        {"--outbox", "QV_OUTBOX", "DIR",
         "folder that receives outgoing mail and SMS (default: in the data directory)",
         [](Config& c, const std::string& v) -> std::string {
             c.outbox_dir = v;
             return {};
         }},
        {"--smtp-url", "QV_SMTP_URL", "URL",
         "SMTP server for outgoing mail and SMS (default: none, write them to the outbox)",
         [](Config& c, const std::string& v) -> std::string {
             if (!v.starts_with("smtp://") && !v.starts_with("smtps://"))
                 return "must start with smtp:// or smtps://";
             c.smtp_url = v;
             return {};
         }},
        {"--mail-from", "QV_MAIL_FROM", "ADDRESS", "sender of outgoing mail",
         [](Config& c, const std::string& v) -> std::string {
             // A line break anywhere, or a missing '@', rejects the value.
             if (v.find_first_of("\r\n") != std::string::npos || v.find('@') == std::string::npos)
                 return "must be one mail address";
             c.mail_from = v;
             return {};
         }},
        {"--sms-gateway", "QV_SMS_GATEWAY", "DOMAIN",
         "mail domain of the SMS gateway (needed with --smtp-url)",
         [](Config& c, const std::string& v) -> std::string {
             if (v.empty() || v.find_first_of("@ \r\n") != std::string::npos) return "must be a mail domain";
             c.sms_gateway = v;
             return {};
         }},
        {"--cors-origin", "QV_CORS_ORIGINS", "ORIGIN",
         "browser origin allowed to call the service; repeatable (variable: comma-separated list)",
         [](Config& c, const std::string& v) -> std::string {
             // The list only grows here; `parse_config` decides when it starts over.
             for (auto& o : split_list(v)) c.cors_origins.push_back(o);
             return {};
         },
         true},
        {"--environment", "QV_ENV", "NAME",
         "deployment name; \"production\" refuses development-only settings",
         [](Config& c, const std::string& v) -> std::string {
             c.environment = v;
             return {};
         }},
        {"--threads", "QV_THREADS", "N", "serving threads (default: one per processor)",
         [](Config& c, const std::string& v) -> std::string {
             // The number is parsed straight into the config, so the range check reads the stored
             // value.
             if (!parse_number(v, c.threads) || c.threads > 256) return "must be a number up to 256";
             return {};
         }},
        {"--log-level", "QV_LOG_LEVEL", "LEVEL", "trace, debug, info, warn, error or off (default info)",
         [](Config& c, const std::string& v) -> std::string {
             // Besides the levels the help names, "critical" is accepted too.
             static const char* levels[] = {"trace", "debug", "info", "warn", "error", "critical", "off"};
             for (auto* l : levels)
                 if (v == l) {
                     c.log_level = v;
                     return {};
                 }
             return "is not a log level";
         }},
        {"--body-limit", "QV_BODY_LIMIT", "BYTES", "largest request body accepted (default 1048576)",
         [](Config& c, const std::string& v) -> std::string {
             if (!parse_number(v, c.body_limit) || c.body_limit == 0) return "must be a positive number";
             return {};
         }},
        {"--document-limit", "QV_DOCUMENT_LIMIT", "BYTES", "largest uploaded document (default 10485760)",
         [](Config& c, const std::string& v) -> std::string {
             if (!parse_number(v, c.document_limit) || c.document_limit == 0)
                 return "must be a positive number";
             return {};
         }},
        {"--request-timeout", "QV_REQUEST_TIMEOUT", "SECONDS",
         "time allowed to receive one request (default 30)",
         [](Config& c, const std::string& v) { return seconds_option(c.request_timeout, v); }},
        {"--access-token-ttl", "QV_ACCESS_TOKEN_TTL", "SECONDS", "lifetime of access tokens (default 3600)",
         [](Config& c, const std::string& v) { return seconds_option(c.access_token_ttl, v); }},
        {"--refresh-token-ttl", "QV_REFRESH_TOKEN_TTL", "SECONDS",
         "lifetime of refresh tokens (default 90 days)",
         [](Config& c, const std::string& v) { return seconds_option(c.refresh_token_ttl, v); }},
        {"--refresh-grace", "QV_REFRESH_GRACE", "SECONDS",
         "how long the refresh token just replaced still answers with the pair it was replaced by (default "
         "30)",
         [](Config& c, const std::string& v) { return seconds_option(c.refresh_grace, v); }},
        {"--throttle-delay-ms", "QV_THROTTLE_DELAY_MS", "MS",
         "first delay after repeated failed sign-in or code attempts; it doubles with each further failure "
         "(default 1000)",
         [](Config& c, const std::string& v) -> std::string {
             long long n = 0;
             if (!parse_number(v, n) || n <= 0) return "must be a positive number";
             c.throttle_base_delay = std::chrono::milliseconds(n);
             return {};
         }},
        {"--oauth-client-id", "QV_OAUTH_CLIENT_ID", "ID", "OAuth client id the clients authenticate with",
         [](Config& c, const std::string& v) -> std::string {
             if (v.empty()) return "must not be empty";
             c.oauth_client_id = v;
             return {};
         }},
        {"--client-config", "QV_CLIENT_CONFIG", "FILE",
         "JSON file with the remote configuration served to clients",
         [](Config& c, const std::string& v) -> std::string {
             c.client_config_path = v;
             return {};
         }},
        {"--public-url", "QV_PUBLIC_URL", "URL", "address used in links of outgoing mail",
         [](Config& c, const std::string& v) -> std::string {
             c.public_base_url = v;
             return {};
         }},
        {"--places-data", "QV_PLACES_DATA", "FILE",
         "place index for address search and map pictures (default: the one this build ships)",
         [](Config& c, const std::string& v) -> std::string {
             c.places_data_path = v;
             return {};
         }},
        {"--geocoder-url", "QV_GEOCODER_URL", "URL",
         "external geocoding service with the open search/lookup API, for full street coverage "
         "(default: none, the place index answers)",
         [](Config& c, const std::string& v) -> std::string {
             if (!v.starts_with("http://") && !v.starts_with("https://"))
                 return "must start with http:// or https://";
             c.geocoder_url = v.back() == '/' ? v.substr(0, v.size() - 1) : v;
             return {};
         }},
        {"--demo-account", "QV_DEMO_ACCOUNT", "EMAIL:PASSWORD",
         "create this account at start for local use (refused in production)",
         [](Config& c, const std::string& v) -> std::string {
             // Splits at the first colon, so the password may contain colons: "user:pa:ss" gives
             // "user" and "pa:ss". An empty name or an empty password is refused.
             auto colon = v.find(':');
             if (colon == std::string::npos || colon == 0 || colon + 1 == v.size())
                 return "must be EMAIL:PASSWORD";
             c.demo_account = DemoAccount{v.substr(0, colon), v.substr(colon + 1)};
             return {};
         }},
    };
}

// Each flag with its argument is padded to column 34, so "  --listen HOST:PORT" (20 characters) is
// followed by 14 spaces. A longer head gets a single space.
std::string usage_text(const std::vector<Option>& opts) {
    std::ostringstream out;
    out << "Usage: quorvanta-backend [options]\n\nOptions (each also read from the environment variable "
           "shown):\n";
    for (const auto& o : opts) {
        std::string head = "  " + o.flag + (o.argument.empty() ? "" : " " + o.argument);
        out << head << std::string(head.size() < 34 ? 34 - head.size() : 1, ' ') << o.help << " [" << o.env
            << "]\n";
    }
    out << "  --help                          show this text\n";
    return out.str();
}

}  // namespace

// XDG_DATA_HOME, then HOME plus "/.local/share", and with neither set the relative "./quorvanta".
std::string default_data_dir(const char* const* environment) {
    auto xdg = env_value(environment, "XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/quorvanta";
    auto home = env_value(environment, "HOME");
    return (home.empty() ? std::string(".") : home + "/.local/share") + "/quorvanta";
}

ConfigResult parse_config(int argc, const char* const* argv, const char* const* environment) {
    ConfigResult result;
    const auto opts = options();
    // Filled in first, so the result carries the usage text on every return path, errors included.
    result.usage = usage_text(opts);
    Config& c = result.config;
    // Cleared so the appends from QV_CORS_ORIGINS and the flags start from an empty list, whatever
    // Config starts with.
    c.cors_origins.clear();

    // Environment first, flags override; a repeatable flag replaces the variable's list.
    for (const auto& o : opts) {
        auto v = env_value(environment, o.env);
        if (v.empty()) continue;
        // The first bad variable ends parsing, and no flag is read after it.
        if (auto err = o.apply(c, v); !err.empty()) {
            result.error = o.env + " " + err;
            return result;
        }
    }
    // `operator[]` inserts false for a flag not seen yet, so lookups below need no `find`.
    std::map<std::string, bool> seen;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins over any argument after it, but an error in an earlier argument has already
        // returned.
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        }
        std::string value;
        bool inline_value = false;
        // Only "--" arguments take the inline form, split at the first '=': "--cors-origin=a=b"
        // sets the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inline_value = true;
        }
        const Option* opt = nullptr;
        for (const auto& o : opts)
            if (o.flag == arg) opt = &o;
        if (!opt) {
            result.error = "unknown option " + arg;
            return result;
        }
        if (!inline_value) {
            if (i + 1 >= argc) {
                result.error = arg + " needs a value";
                return result;
            }
            // The next argument is taken as the value even when it starts with "--".
            value = argv[++i];
        }
        // The first `--cors-origin` throws away the list built from QV_CORS_ORIGINS, and later
        // ones add to it. This is the only repeatable option, so clearing `cors_origins` is right
        // for it.
        if (opt->repeatable && !seen[opt->flag]) c.cors_origins.clear();
        seen[opt->flag] = true;
        if (auto err = opt->apply(c, value); !err.empty()) {
            result.error = arg + " " + err;
            return result;
        }
    }

    const auto data = default_data_dir(environment);
    // Defaults apply only when neither a variable nor a flag gave a value.
    if (c.database_url.empty()) c.database_url = "sqlite:" + data + "/quorvanta.db";
    if (c.outbox_dir.empty()) c.outbox_dir = data + "/outbox";
    // The default origins apply only when neither the flag nor the variable appears. A variable
    // holding only commas and spaces, such as " , ", counts as given, so the list stays empty.
    if (!seen["--cors-origin"] && env_value(environment, "QV_CORS_ORIGINS").empty())
        c.cors_origins = {"qvapp://quorvanta", "http://127.0.0.1:4200", "http://localhost:4200"};
    // These checks run after the defaults and do not return early. When both fail, the SMTP
    // message is reported, because it is assigned last.
    if (c.demo_account && c.production()) result.error = "a demo account is not allowed in production";
    if (!c.smtp_url.empty() && c.sms_gateway.empty()) result.error = "--smtp-url needs --sms-gateway for SMS";
    return result;
}

}  // namespace qv
