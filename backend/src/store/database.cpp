#include "store/database.hpp"

#include <charconv>

namespace qv::store {

std::unique_ptr<Database> open_sqlite(const std::string& path, const OpenOptions& options);
std::unique_ptr<Database> open_postgresql(const std::string& url, const OpenOptions& options);

std::unique_ptr<Database> open_database(const std::string& url, const OpenOptions& options) {
    if (url.starts_with("sqlite:")) return open_sqlite(url.substr(7), options);
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return open_postgresql(url, options);
    throw Error("unknown database URL scheme (use sqlite:PATH or postgresql://...)");
}

bool Row::is_null(std::size_t i) const {
    return values_.at(i).is_null();
}

std::optional<std::string> Row::optional_text(std::size_t i) const {
    const auto& v = values_.at(i).get();
    if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    return std::to_string(std::get<double>(v));
}

std::string Row::text(std::size_t i) const {
    return optional_text(i).value_or(std::string());
}

std::optional<std::int64_t> Row::optional_integer(std::size_t i) const {
    const auto& v = values_.at(i).get();
    if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
    if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    const auto& s = std::get<std::string>(v);
    if (s == "t" || s == "true") return 1;
    if (s == "f" || s == "false") return 0;
    std::int64_t out = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || ptr != s.data() + s.size())
        throw Error("column " + std::to_string(i) + " is not an integer");
    return out;
}

std::int64_t Row::integer(std::size_t i) const {
    return optional_integer(i).value_or(0);
}

bool Row::boolean(std::size_t i) const {
    return integer(i) != 0;
}

double Row::real(std::size_t i) const {
    const auto& v = values_.at(i).get();
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* n = std::get_if<std::int64_t>(&v)) return static_cast<double>(*n);
    if (auto* s = std::get_if<std::string>(&v)) return std::stod(*s);
    return 0;
}

}  // namespace qv::store
