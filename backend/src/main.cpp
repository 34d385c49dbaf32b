// quorvanta-backend: the service binary. Run with --help for its options.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <iostream>

#include "auth/module.hpp"
#include "chat/years.hpp"
#include "config/config.hpp"
#include "core/service.hpp"

// Declared here so that parse_config receives the process environment along with the command line.
extern char** environ;

// Exit codes: 0 after --help or a normal stop; 2 when parse_config reports an error, printed with
// the usage text; 1 when setup or serving throws.
int main(int argc, char** argv) {
    auto parsed = qv::parse_config(argc, argv, environ);
    if (parsed.help) {
        std::cout << parsed.usage;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "quorvanta-backend: " << parsed.error << "\n\n" << parsed.usage;
        return 2;
    }
    auto& config = parsed.config;
    spdlog::set_default_logger(spdlog::stderr_color_mt("qv"));
    spdlog::set_level(spdlog::level::from_str(config.log_level));
    spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");

    try {
        if (config.database_url.starts_with("sqlite:")) {
            // substr(7) drops the "sqlite:" prefix, so "sqlite:data/qv.db" creates the folder
            // "data" before the database is opened.
            std::filesystem::path file(config.database_url.substr(7));
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        }
        std::filesystem::create_directories(config.outbox_dir);

        qv::Service service(config);
        if (config.demo_account) {
            // The demo account is seeded before the server exists, so it is already present for
            // the first request.
            qv::auth::seed_demo_account(service.db(), *config.demo_account);
            qv::chat::add_demo_years(service.db(), config.demo_account->email);
            std::cout << "demo account: " << config.demo_account->email << " / "
                      << config.demo_account->password << std::endl;
        }
        auto server = service.make_server();
        // The port is read from the server, so with port 0 the log shows the port actually bound.
        // A non-SQLite database URL is logged only as "postgresql".
        spdlog::info("listening on {}:{} with {} threads, database {}", config.listen_host, server->port(),
                     service.config().threads,
                     config.database_url.starts_with("sqlite:") ? config.database_url : "postgresql");
        std::cout << "outbox: " << config.outbox_dir << std::endl;
        server->run();
        service.db().finish_writes();  // requests cut off at the end of the grace period may still wait
        spdlog::info("stopped");
    } catch (const std::exception& e) {
        spdlog::critical("cannot start: {}", e.what());
        return 1;
    }
    return 0;
}
