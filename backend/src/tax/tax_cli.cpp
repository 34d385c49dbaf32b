// quorvanta-tax: computes one tax case read as JSON from standard input, or one tariff value.
//   quorvanta-tax < case.json            prints the result as JSON
//   quorvanta-tax --tariff YEAR INCOME [--joint]   prints the tariff tax in whole euros
#include <boost/json.hpp>
#include <charconv>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "tax/tax_json.hpp"

namespace {

// Exit status 1 is for input the computation rejects (invalid JSON or a TaxInputError), and 2 is
// for a malformed command line.
constexpr int exitBadInput = 1;
constexpr int exitUsage = 2;

int usage() {
    std::cerr << "usage: quorvanta-tax < case.json\n"
                 "       quorvanta-tax --tariff YEAR INCOME [--joint]\n";
    return exitUsage;
}

// The whole text must be the number: "12abc", a leading space or a leading plus fail, as does a
// value outside 64 bits, while a leading minus is accepted.
bool parseWhole(std::string_view text, std::int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

// The arguments are program name, "--tariff", year, income and an optional fifth "--joint"; for
// example "--tariff 2024 50000 --joint" has argc 5 and selects splitting.
int tariffCommand(int argc, char** argv) {
    if (argc < 4 || argc > 5) return usage();
    const bool joint = argc == 5;
    if (joint && std::string_view(argv[4]) != "--joint") return usage();
    std::int64_t year = 0, income = 0;
    if (!parseWhole(argv[2], year) || !parseWhole(argv[3], income)) return usage();
    // The year-taking overload checks the year and the income range and throws TaxInputError,
    // which `main` turns into exit status 1.
    std::cout << qv::tax::tariffTax(static_cast<int>(year), income, joint) << '\n';
    return 0;
}

// Boost writes doubles in exponent form (5.7735E2); people reading amounts want 577.35.
void writePlain(std::ostream& out, const boost::json::value& value) {
    // This mirrors Boost's own serialisation for every kind and differs only for doubles.
    switch (value.kind()) {
        case boost::json::kind::object: {
            out << '{';
            bool first = true;
            for (const auto& entry : value.get_object()) {
                if (!first) out << ',';
                first = false;
                // Keys are serialised as JSON strings so that quotes and control characters in
                // them stay escaped.
                out << boost::json::serialize(boost::json::string(entry.key())) << ':';
                writePlain(out, entry.value());
            }
            out << '}';
            break;
        }
        case boost::json::kind::array: {
            out << '[';
            bool first = true;
            for (const auto& element : value.get_array()) {
                if (!first) out << ',';
                first = false;
                writePlain(out, element);
            }
            out << ']';
            break;
        }
        case boost::json::kind::double_: {
            char buffer[64];
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, value.get_double(), std::chars_format::fixed);
            out << std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
            break;
        }
        default:
            // Strings, integers, booleans and null are written by Boost unchanged.
            out << boost::json::serialize(value);
    }
}

int caseCommand() {
    // All of standard input is read before parsing, so the case must be a single JSON document.
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    boost::system::error_code error;
    const boost::json::value json = boost::json::parse(input, error);
    if (error) {
        std::cerr << "error: the input is not valid JSON (" << error.message() << ")\n";
        return exitBadInput;
    }
    // Bad fields surface as TaxInputError from the engine and are caught in `main`.
    const qv::tax::TaxResult result = qv::tax::compute(qv::tax::taxCaseFromJson(json));
    writePlain(std::cout, qv::tax::toJson(result));
    std::cout << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // "--tariff" is recognised only as the first argument, and any other argument at all leads
        // to the usage message.
        if (argc >= 2 && std::string_view(argv[1]) == "--tariff") return tariffCommand(argc, argv);
        if (argc != 1) return usage();
        return caseCommand();
    } catch (const qv::tax::TaxInputError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return exitBadInput;
    }
}
