// The return as a German taxpayer knows it, from a snapshot: the main form, the annexes the answers
// fill, and the calculation with the refund. Pure data for the renderer (pdf.hpp); every text and
// amount is already in its printed German form.
#pragma once

#include <string>
#include <vector>

#include "chat/content.hpp"
#include "submission/snapshots.hpp"

namespace qv::submission {

struct FormLine {
    std::string label;
    std::string value;
};

struct FormSection {
    std::string title;
    std::vector<FormLine> lines;
};

struct Form {
    std::string code;   // "ESt 1 A", "Anlage N", ...
    std::string title;  // "Einkommensteuererklärung 2024"
    std::string subtitle;
    std::vector<FormSection> sections;
};

struct CalculationRow {
    int depth = 0;  // 0: a top-level row of its section
    std::string label;
    std::string value;  // empty: the row shows no amount
    std::string description;
    bool is_sum = false;
    bool is_important = false;
};

struct CalculationSection {
    std::string title;
    std::vector<CalculationRow> rows;
};

struct ReturnDocument {
    int year = 0;
    std::string taxpayer;  // "Anna Schmidt"
    std::string tax_id;    // grouped: "86 095 742 719"
    std::vector<Form> forms;
    std::vector<CalculationSection> calculation;
    std::string result_label;  // "Voraussichtliche Erstattung" or "... Nachzahlung"
    std::string result_value;  // unsigned amount
};

// `content` gives the names behind chosen values (the tax office); it may be null.
ReturnDocument return_document(const Snapshot& snapshot, const chat::YearContent* content);

// 1234.5 → "1.234,50 €" (German grouping, two decimals, the sign kept).
std::string euro_text(double euros);
// The file name the preview is saved under.
std::string preview_filename(int year);

}  // namespace qv::submission
