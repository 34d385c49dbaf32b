// A small year for the interview's tests: three tasks whose questions cover the answer kinds, a
// dependency between tasks and a help text.
#pragma once

#include <boost/json/parse.hpp>
#include <memory>

#include "chat/content.hpp"

namespace qv::chat::testing {

// base: status → car? (yes: km) → cost → kinds (a/b/c/none) → amountA/B/C as chosen → end.
// partner: asks a name only when base said "married".  extra: one optional question.
inline constexpr const char* fixture_year = R"({
  "year": 2024, "version": "fixture.1", "title": {"de": "Testjahr", "en": "Test year"},
  "help": {"costHelp": {"heading": {"de": "Kosten", "en": "Costs"}, "text": {"de": "Alle Kosten.", "en": "All costs."}}},
  "tasks": [
    {"id": "base", "intro": true, "priority": "required", "title": {"de": "Basis", "en": "Base"},
     "description": {"de": "B", "en": "B"}, "mandatoryReason": {"de": "Muss sein.", "en": "Must be."}, "start": "hello",
     "nodes": [
      {"id": "hello", "say": [{"text": {"de": "Hallo", "en": "Hello"}}], "next": "status"},
      {"id": "status", "say": [{"text": {"de": "Familienstand?", "en": "Marital status?"}}],
       "ask": {"type": "multipleChoice", "options": [{"text": {"de": "Ledig", "en": "Single"}, "value": "single"},
                                                     {"text": {"de": "Verheiratet", "en": "Married"}, "value": "married"}]},
       "fact": "status", "next": "car"},
      {"id": "car", "say": [{"text": {"de": "Auto?", "en": "Car?"}}],
       "ask": {"type": "yesNo", "yes": {"text": {"de": "Ja", "en": "Yes"}, "value": true}, "no": {"text": {"de": "Nein", "en": "No"}, "value": false}},
       "fact": "car", "next": [{"if": {"fact": "car", "eq": true}, "to": "km"}, {"to": "cost"}]},
      {"id": "km", "say": [{"text": {"de": "Kilometer?", "en": "Kilometres?"}}],
       "ask": {"type": "number", "minimum": 1, "maximum": 100, "unit": {"de": "km", "en": "km"}}, "fact": "km", "next": "cost"},
      {"id": "cost", "say": [{"text": {"de": "Kosten?", "en": "Costs?"}, "helpId": "costHelp"}],
       "ask": {"type": "number", "decimals": 2, "minimum": 0, "maximum": 1000}, "fact": "cost", "next": "kinds"},
      {"id": "kinds", "say": [{"text": {"de": "Welche?", "en": "Which?"}}],
       "ask": {"type": "multiSelect", "options": [{"text": {"de": "A", "en": "A"}, "value": "a"}, {"text": {"de": "B", "en": "B"}, "value": "b"},
                                                  {"text": {"de": "C", "en": "C"}, "value": "c"},
                                                  {"text": {"de": "Keins", "en": "None"}, "value": "none", "emptyChoice": true}]},
       "fact": "kinds",
       "next": [{"if": {"fact": "kinds", "contains": "a"}, "to": "amountA"}, {"if": {"fact": "kinds", "contains": "b"}, "to": "amountB"},
                {"if": {"fact": "kinds", "contains": "c"}, "to": "amountC"}, {"to": "bye"}]},
      {"id": "amountA", "say": [{"text": {"de": "Betrag A?", "en": "Amount A?"}}],
       "ask": {"type": "number", "minimum": 0, "maximum": 100}, "fact": "amountA",
       "next": [{"if": {"fact": "kinds", "contains": "b"}, "to": "amountB"}, {"if": {"fact": "kinds", "contains": "c"}, "to": "amountC"}, {"to": "bye"}]},
      {"id": "amountB", "say": [{"text": {"de": "Betrag B?", "en": "Amount B?"}}],
       "ask": {"type": "number", "minimum": 0, "maximum": 100}, "fact": "amountB",
       "next": [{"if": {"fact": "kinds", "contains": "c"}, "to": "amountC"}, {"to": "bye"}]},
      {"id": "amountC", "say": [{"text": {"de": "Betrag C?", "en": "Amount C?"}}],
       "ask": {"type": "number", "minimum": 0, "maximum": 100}, "fact": "amountC", "next": "bye"},
      {"id": "bye", "actions": [{"type": "client-end"}], "next": "done"},
      {"id": "done", "say": [{"text": {"de": "Fertig", "en": "Done"}}], "end": "final"}
     ]},
    {"id": "partner", "priority": "required", "title": {"de": "Partner", "en": "Partner"}, "description": {"de": "P", "en": "P"},
     "mandatoryReason": {"de": "Muss sein.", "en": "Must be."}, "start": "hello",
     "nodes": [
      {"id": "hello", "say": [{"text": {"de": "Partner", "en": "Partner"}}],
       "next": [{"if": {"fact": "status", "eq": "married"}, "to": "name"}, {"to": "done"}]},
      {"id": "name", "say": [{"text": {"de": "Name?", "en": "Name?"}}], "ask": {"type": "text"}, "fact": "partnerName", "next": "done"},
      {"id": "done", "say": [{"text": {"de": "Danke", "en": "Thanks"}}], "end": "final"}
     ]},
    {"id": "extra", "priority": "optional", "title": {"de": "Extra", "en": "Extra"}, "description": {"de": "E", "en": "E"},
     "start": "q",
     "nodes": [
      {"id": "q", "say": [{"text": {"de": "Extra?", "en": "Extra?"}}],
       "ask": {"type": "yesNo", "yes": {"text": {"de": "Ja", "en": "Yes"}, "value": true}, "no": {"text": {"de": "Nein", "en": "No"}, "value": false}},
       "fact": "extra", "next": "done"},
      {"id": "done", "say": [{"text": {"de": "Ok", "en": "Ok"}}], "end": "final"}
     ]}
  ]
})";

// Builds a one-year Catalog from the fixture text for tests that need a whole catalog. Base's
// kinds question goes to the first chosen amount in the order a, b, c, and each amount node moves
// on to the next chosen one. Choosing only none goes straight to bye. Partner's hello reads base's
// status fact, which is the dependency between tasks. Base and partner are required and carry a
// mandatoryReason, while extra is optional without one.
inline std::shared_ptr<const Catalog> fixture_catalog() {
    // Holds the single 2024 year, which is moved into Catalog::of after this one push.
    std::vector<YearContent> years;
    // If the fixture text stops parsing, boost::json::parse or parse_year throws here, so every
    // test using this catalog fails at setup rather than at one check.
    years.push_back(parse_year(boost::json::parse(fixture_year)));
    // The catalog is const behind a shared pointer, so tests can pass the same catalog around but
    // cannot change its year.
    return std::make_shared<const Catalog>(Catalog::of(std::move(years)));
}

}  // namespace qv::chat::testing
