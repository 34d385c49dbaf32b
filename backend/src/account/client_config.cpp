/*
 * Builds the configuration that clients fetch, starting from built-in defaults and overlaying an
 * optional JSON file, and decides whether a client version must update. load_client_config starts
 * from default_client_config and handles each top-level key in turn. forcedUpdateBelow is
 * validated with parse_version and stored, options is replaced by a checked home text, and any
 * other key must name an existing default group, which overlay then merges field by field. Every
 * fault throws std::runtime_error with the dotted path of the field. update_type later compares a
 * client's version with the stored minimum, using the same parser.
 */
#include "account/client_config.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qv::account {

namespace {

namespace json = boost::json;

// Overlays `patch` on `base`; objects merge, anything else replaces, but only with the same JSON kind
// as the default so that a typo cannot hand clients a value they cannot read.
void overlay(json::object& base, const json::object& patch, const std::string& where) {
    // overlay recurses with a dotted path, so that errors name the exact field, for example
    // "companion.enabled". Keys without a default are copied unchecked. Any JSON number may
    // replace any number, for example a fraction in place of the integer default 70.
    for (const auto& [key, value] : patch) {
        const auto path = where + "." + std::string(key);
        auto it = base.find(key);
        if (it == base.end()) {
            base[key] = value;  // fields without a default (e.g. an invite description) are passed on
            continue;
        }
        auto& current = it->value();
        if (current.is_object() && value.is_object()) {
            overlay(current.as_object(), value.as_object(), path);
        } else if (current.kind() == value.kind() || (current.is_number() && value.is_number())) {
            current = value;
        } else {
            throw std::runtime_error("client configuration: " + path + " has the wrong type");
        }
    }
}

// Splits the text at dots into non-negative integers, and each part must be wholly numeric.
// "3.0.0" gives {3,0,0}, while "3..0", "3.a", "-1" and the empty text give nullopt.
std::optional<std::vector<long>> parse_version(std::string_view text) {
    std::vector<long> parts;
    while (!text.empty()) {
        auto dot = text.find('.');
        auto part = text.substr(0, dot);
        long n = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (ec != std::errc() || ptr != part.data() + part.size() || n < 0) return std::nullopt;
        parts.push_back(n);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

// The home screen's text, Markdown by language ({"de": ..., "en": ...}) or one text for all. It is the
// only option served, and only when configured, so the default answer keeps its six groups.
json::value home_text(const json::value& options) {
    const auto fail = [] {
        return std::runtime_error(
            "client configuration: options must be {\"homeText\": text or {language: text}}");
    };
    // The options must be an object whose only key is homeText. Its value must be a string, or an
    // object whose values are all strings; every other shape throws the same error.
    if (!options.is_object() || options.as_object().size() != 1 || !options.as_object().contains("homeText"))
        throw fail();
    const auto& text = options.at("homeText");
    if (text.is_string()) return text;
    if (!text.is_object()) throw fail();
    for (const auto& [language, value] : text.as_object())
        if (!value.is_string()) throw fail();
    return text;
}

}  // namespace

ClientConfig default_client_config() {
    ClientConfig config;
    config.remote = {
        {"payslipScan",
         {{"payslipScanDisabled", false}, {"inhouseScanner", {{"quality", 70}, {"maxEdgeWidth", 1920}}}}},
        {"addressSuggestion", {{"debounceTimeInMS", 1500}}},
        {"calculation", {{"disabled", false}}},
        {"companion", {{"enabled", false}, {"enabledInChat", false}, {"chatDelay", 10}}},
        {"plausibilityCheck", {{"enabled", false}, {"delayResult", true}}},
        {"server",
         {{"discount", {{"invite", {{"enabled", true}, {"amountReferrer", 10}, {"amountInvitee", 10}}}}}}},
    };
    return config;
}

ClientConfig load_client_config(const std::string& path) {
    auto config = default_client_config();
    // An empty path yields the defaults, with no forced update.
    if (path.empty()) return config;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("client configuration: cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code ec;
    // The error-code overload is used, so invalid JSON becomes the runtime_error below instead of
    // escaping as a library exception.
    auto value = json::parse(text.str(), ec);
    if (ec || !value.is_object())
        throw std::runtime_error("client configuration: " + path + " is not a JSON object");
    for (const auto& [key, item] : value.as_object()) {
        if (key == "forcedUpdateBelow") {
            if (!item.is_string() || !parse_version(item.as_string()))
                throw std::runtime_error(
                    "client configuration: forcedUpdateBelow must be a version like \"3.0.0\"");
            config.forced_update_below = std::string(item.as_string());
            continue;
        }
        if (key == "options") {
            // options has no default, so it is added to remote here as a whole rather than
            // overlaid.
            config.remote["options"] = {{"homeText", home_text(item)}};
            continue;
        }
        auto it = config.remote.find(key);
        // Unknown top-level keys are rejected, unlike unknown fields inside a group, which overlay
        // passes on.
        if (it == config.remote.end())
            throw std::runtime_error("client configuration: unknown key " + std::string(key));
        if (!item.is_object())
            throw std::runtime_error("client configuration: " + std::string(key) + " must be an object");
        overlay(it->value().as_object(), item.as_object(), std::string(key));
    }
    return config;
}

std::string ClientConfig::update_type(std::string_view app_version) const {
    if (!forced_update_below) return "none";
    auto mine = parse_version(app_version);
    auto minimum = parse_version(*forced_update_below);
    if (!mine || !minimum) return "none";
    // Both versions are padded with zeros to equal length. "2.9" against "3.0.0" compares {2,9,0}
    // with {3,0,0}, which is lower, so the answer is forced. "3.0" compares equal, so the answer
    // is none.
    const auto length = std::max(mine->size(), minimum->size());  // "3.2" equals "3.2.0"
    mine->resize(length, 0);
    minimum->resize(length, 0);
    return std::lexicographical_compare(mine->begin(), mine->end(), minimum->begin(), minimum->end())
               ? "forced"
               : "none";
}

}  // namespace qv::account
