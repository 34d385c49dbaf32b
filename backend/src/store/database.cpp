/*
 * Opens a database by URL scheme, records which tables a write transaction's statements wrote to,
 * and converts row values between types. The transaction passes each statement to
 * WrittenTables::note. A driver calls count_writes when a write transaction ends, and it bumps the
 * counter of every watch whose tables were touched. writes_to registers those watches, and Row's
 * accessors coerce the stored variant to the type asked for.
 */
#include "store/database.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace qv::store {

std::unique_ptr<Database> open_sqlite(const std::string& path, const OpenOptions& options);
std::unique_ptr<Database> open_postgresql(const std::string& url, const OpenOptions& options);

std::unique_ptr<Database> open_database(const std::string& url, const OpenOptions& options) {
    // "sqlite:" is seven characters, so "sqlite::memory:" passes ":memory:" on to open_sqlite.
    if (url.starts_with("sqlite:")) return open_sqlite(url.substr(7), options);
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return open_postgresql(url, options);
    throw Error("unknown database URL scheme (use sqlite:PATH or postgresql://...)");
}

namespace {
// `word` must be upper case: only `sql` is upper-cased. On a match `sql` is advanced past the word
// and the whitespace after it, so "insert  into t" becomes "into t". On a mismatch `sql` is left
// as it was.
bool starts_with_word(std::string_view& sql, std::string_view word) {
    if (sql.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(sql[i])) != word[i]) return false;
    // The word must end at whitespace or at the end of the text, so "UPDATED" does not match
    // "UPDATE".
    if (sql.size() > word.size() && !std::isspace(static_cast<unsigned char>(sql[word.size()]))) return false;
    sql.remove_prefix(word.size());
    while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front()))) sql.remove_prefix(1);
    return true;
}
}  // namespace

void WrittenTables::note(std::string_view sql) {
    while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front()))) sql.remove_prefix(1);
    // A matched INSERT that is not followed by INTO leaves `sql` past INSERT. "INSERT OR REPLACE
    // INTO t" then fails the other checks and the SELECT check, and so marks everything as
    // written.
    const bool writes = (starts_with_word(sql, "INSERT") && starts_with_word(sql, "INTO")) ||
                        starts_with_word(sql, "UPDATE") ||
                        (starts_with_word(sql, "DELETE") && starts_with_word(sql, "FROM"));
    if (!writes) {
        // Anything else that could write (a WITH before the write, another form of INSERT) counts for all.
        if (!starts_with_word(sql, "SELECT")) everything_ = true;
        return;
    }
    // The table name is the run of letters, digits and underscores after the keywords: "UPDATE
    // things SET" gives "things".
    std::size_t end = 0;
    while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) ++end;
    const auto table = sql.substr(0, end);
    if (std::find(tables_.begin(), tables_.end(), table) == tables_.end()) tables_.emplace_back(table);
}

bool WrittenTables::touches(const std::vector<std::string>& tables) const {
    if (everything_) return true;
    for (const auto& t : tables)
        if (std::find(tables_.begin(), tables_.end(), t) != tables_.end()) return true;
    return false;
}

const std::atomic<std::uint64_t>& Database::writes_to(std::vector<std::string> tables) {
    std::lock_guard lock(watches_mutex_);
    // Each watch is held by pointer, so the counter reference handed out stays valid when the
    // vector grows.
    watches_.push_back(std::make_unique<Watch>());
    watches_.back()->tables = std::move(tables);
    return watches_.back()->writes;
}

void Database::count_writes(const WrittenTables& written) {
    std::lock_guard lock(watches_mutex_);
    for (auto& watch : watches_)
        if (written.touches(watch->tables)) watch->writes.fetch_add(1, std::memory_order_acq_rel);
}

bool Row::is_null(std::size_t i) const {
    return values_.at(i).is_null();
}

std::optional<std::string> Row::optional_text(std::size_t i) const {
    const auto& v = values_.at(i).get();
    if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // Numbers become text; a double goes through std::to_string, so 1.5 reads as "1.500000".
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
    // A double is truncated toward zero: 2.9 reads as 2.
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    const auto& s = std::get<std::string>(v);
    // Text booleans read as 1 or 0. Any other text must be wholly a decimal integer: "12x" throws
    // Error.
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
    // NULL reads as 0.0; text that is not a number makes std::stod throw.
    return 0;
}

}  // namespace qv::store
