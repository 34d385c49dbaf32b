// Fuzz target over request parsing, routing and every registered handler.
// Input layout: first byte picks the method, then the request target up to a newline, then header
// lines ("Name: value") up to an empty line, then the body.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/service.hpp"
#include "http/pipeline.hpp"

namespace {

// Built on the first call and kept for the whole process. Logging is switched off, and the
// database and outbox live in a temporary directory named after the process id, so that separate
// fuzz processes do not share files.
qv::Service& service() {
    static std::unique_ptr<qv::Service> instance = [] {
        spdlog::set_level(spdlog::level::off);
        const auto dir = std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        qv::Config config;
        config.database_url = "sqlite:" + (dir / "fuzz.db").string();
        config.outbox_dir = (dir / "outbox").string();
        config.threads = 1;
        config.cors_origins = {"http://127.0.0.1:4200"};
        return std::make_unique<qv::Service>(config);
    }();
    return *instance;
}

// Cuts the text up to the next newline and moves `rest` past it. With no newline, the whole
// remainder is the line and `rest` becomes empty. A trailing carriage return is dropped, so
// "a\r\nb" yields "a" and then "b".
std::string_view next_line(std::string_view& rest) {
    auto end = rest.find('\n');
    auto line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr qv::http::Method methods[] = {
        qv::http::Method::get, qv::http::Method::post,    qv::http::Method::put,  qv::http::Method::patch,
        qv::http::Method::del, qv::http::Method::options, qv::http::Method::head, qv::http::Method::other};
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    qv::http::Request req;
    // The modulo maps every byte value to one of the eight methods; for example, byte 9 picks
    // post.
    req.method = methods[data[0] % std::size(methods)];
    req.client_address = "127.0.0.1";
    if (!qv::http::parse_target(next_line(rest), req)) return 0;
    // The header loop ends at the first empty line or at the end of input. Lines without a colon
    // are skipped, and leading spaces are trimmed from each value.
    for (auto line = next_line(rest); !line.empty(); line = next_line(rest)) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        req.headers.add(std::string(line.substr(0, colon)), std::string(value));
    }
    req.body = std::string(rest);
    auto res = service().pipeline().handle(req);
    // Traps turn these cases into crashes that the fuzzer reports: a status outside 100 to 599, or
    // an error status whose body has no "error" key.
    if (res.status < 100 || res.status > 599) __builtin_trap();
    if (res.status >= 400 && res.body.find("\"error\"") == std::string::npos) __builtin_trap();
    return 0;
}
