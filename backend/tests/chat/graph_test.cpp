/*
 * Tests the interview graph built by parse_year. The tests cover walking through statements and
 * actions to the next stop, choosing an edge from facts, and rendering nodes per language. They
 * also cover closing-card texts for bot chats, progress from the longest remaining path, and the
 * refusal of broken graphs at load. Each variant is made by string replacement in the shared
 * fixture text, so replacements depend on its exact spacing.
 */
#include "chat/graph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>

using namespace qv::chat;
namespace json = boost::json;

namespace {

// hello → commute? (yes: km → notice → done; no: done), with a client action before the end.
constexpr const char* fixture = R"({
  "year": 2024, "version": "t1", "title": {"de": "J", "en": "Y"},
  "tasks": [{
    "id": "t", "title": {"de": "T", "en": "T"}, "description": {"de": "D", "en": "D"}, "priority": "required",
    "intro": true, "start": "hello",
    "nodes": [
      {"id": "hello", "say": [{"text": {"de": "Hallo", "en": "Hello"}}, {"text": {"de": "Los", "en": "Go"}}], "next": "travel"},
      {"id": "travel", "say": [{"text": {"de": "Gefahren?", "en": "Travelled?"}, "helpId": "h"}],
       "ask": {"type": "yesNo", "yes": {"text": {"de": "Ja", "en": "Yes"}, "value": true},
               "no": {"text": {"de": "Nein", "en": "No"}, "value": false}},
       "fact": "travelled",
       "next": [{"if": {"fact": "travelled", "eq": true}, "to": "km"}, {"to": "bye"}]},
      {"id": "km", "say": [{"text": {"de": "Wie weit?", "en": "How far?"}}],
       "ask": {"type": "number", "minimum": 1, "maximum": 99}, "fact": "km", "next": "bye"},
      {"id": "bye", "actions": [{"type": "client-end"}], "next": "done"},
      {"id": "done", "say": [{"text": {"de": "Fertig", "en": "Done"}}], "end": "final"}
    ]
  }]
})";

YearContent load(const char* text) {
    return parse_year(json::parse(text));
}

}  // namespace

TEST(Graph, WalksToTheNextQuestionAndPassesActionsOn) {
    auto year = load(fixture);
    const Task& task = year.tasks[0];

    // walk collects every message from the given node up to the first node that waits for an
    // answer. follow picks the stop's next node from its edges and the facts, so travelled=true
    // goes to km.
    auto first = walk(task, *task.node(task.start), {});
    ASSERT_EQ(first.messages.size(), 3u);  // two texts of hello, the question of travel
    EXPECT_EQ(first.stop->id, "travel");

    // With travelled false the default edge leads to bye, whose client-end action is passed on as
    // a message before walk stops at the end node done.
    Facts no{{"travelled", false}};
    auto skipped = walk(task, *follow(task, *first.stop, no), no);
    ASSERT_EQ(skipped.messages.size(), 2u);  // the action message, then the final one
    EXPECT_EQ(skipped.messages[0].node->id, "bye");
    EXPECT_EQ(skipped.stop->id, "done");
    EXPECT_TRUE(is_end(*skipped.stop));

    Facts yes{{"travelled", true}};
    EXPECT_EQ(follow(task, *first.stop, yes)->id, "km");
}

TEST(Graph, RendersQuestionsActionsAndEnds) {
    auto year = load(fixture);
    const Task& task = year.tasks[0];

    // A question part carries the message text and help id plus its request, with the yes and no
    // texts in the requested language.
    auto question = render_part(*task.node("travel"), 0, Lang::en);
    EXPECT_EQ(question.at("message").at("text"), "Travelled?");
    EXPECT_EQ(question.at("message").at("helpId"), "h");
    EXPECT_EQ(question.at("request").at("yes").at("text"), "Yes");

    auto statement = render_part(*task.node("hello"), 0, Lang::de);
    EXPECT_FALSE(statement.contains("request"));

    // An action node renders only a request of type action listing its actions, with no message.
    auto action = render_part(*task.node("bye"), 0, Lang::de);
    EXPECT_FALSE(action.contains("message"));
    EXPECT_EQ(action.at("request").at("type"), "action");
    EXPECT_EQ(action.at("request").at("actions").at(0).at("type"), "client-end");

    auto end = render_part(*task.node("done"), 0, Lang::de);
    EXPECT_EQ(end.at("message").at("type"), "finalTask");
}

namespace {

// The closing card's texts of a bot chat, one end type written out and the rest alike.
std::string end_states(const std::string& skip = "") {
    // Builds the states object with all five end types sharing the same emoji, titles, texts and
    // button texts. Naming one in skip leaves it out, for the missing-state case.
    std::string out = "{";
    for (const char* type :
         {"editingPositive", "editingNeutral", "editingAgain", "pendingSubmission", "done"}) {
        if (type == skip) continue;
        if (out.size() > 1) out += ",";
        out +=
            std::string("\"") + type +
            R"(": {"emoji": "E", "title": {"de": "Titel", "en": "Title"}, "text": {"de": "Text", "en": "Text"},
                      "buttonText": {"de": "Weiter", "en": "Go on"}})";
    }
    return out + "}";
}

// Inserts a states member right after a node's id. The anchor includes the trailing comma and
// space, so it matches only a node written with exactly that spacing.
std::string with_states_on(const std::string& node, const std::string& states) {
    std::string text = fixture;
    std::string anchor = R"({"id": ")" + node + R"(", )";
    text.replace(text.find(anchor), anchor.size(), anchor + R"("states": )" + states + ", ");
    return text;
}

}  // namespace

TEST(Graph, ABotChatsFinalMessageCarriesTheClosingCardsTexts) {
    auto year = load(with_states_on("done", end_states()).c_str());
    auto& nodes = year.tasks[0].nodes;
    Node& done = *std::find_if(nodes.begin(), nodes.end(), [](const Node& n) { return n.id == "done"; });
    // render_parts re-renders the node's parts in place, so the node is taken from a mutable
    // vector. Passing true turns the final message into type final, carrying the card's texts per
    // language and editingNeutral as fallback state.
    render_parts(done, true);
    auto message = render_part(done, 0, Lang::en).at("message").as_object();
    EXPECT_EQ(message.at("type"), "final");
    EXPECT_EQ(message.at("states").at("pendingSubmission").at("buttonText"), "Go on");
    EXPECT_EQ(message.at("fallbackState"), "editingNeutral");
    EXPECT_EQ(render_part(done, 0, Lang::de).at("message").at("states").at("done").at("title"), "Titel");

    // A task's end in a task-based year has no card of its own.
    render_parts(done, false);
    EXPECT_FALSE(render_part(done, 0, Lang::en).at("message").as_object().contains("states"));
}

TEST(Graph, LoadingRefusesClosingTextsThatDoNotFit) {
    // Closing texts are refused on a node that is not an end, when one of the five end types is
    // missing, and when a key is unknown.
    EXPECT_THROW(load(with_states_on("hello", end_states()).c_str()), ContentError);
    EXPECT_THROW(load(with_states_on("done", end_states("done")).c_str()), ContentError);
    EXPECT_THROW(load(with_states_on("done", R"({"later": {}})").c_str()), ContentError);
}

// hello has two questions on its longest path, travel and km. The expected values fit answered
// divided by answered plus remaining: 0 of 2 at travel, 1 of 1+1 at km, and 1 of 1+0 at done.
TEST(Graph, ProgressCountsTheLongestRemainingPath) {
    auto year = load(fixture);
    const Task& task = year.tasks[0];
    EXPECT_EQ(task.node("hello")->remaining_questions, 2);
    EXPECT_DOUBLE_EQ(task_progress(0, task.node("travel")), 0.0);
    EXPECT_DOUBLE_EQ(task_progress(1, task.node("km")), 0.5);
    EXPECT_DOUBLE_EQ(task_progress(1, task.node("done")), 1.0);
}

TEST(Graph, LoadingRefusesBrokenGraphs) {
    // Each replace length equals the replaced text: 14 characters for km's next, 14 for bye's
    // next, and 10 for the eq operator. Sending km back to travel makes a cycle, nowhere is a
    // dangling target, and like is no known condition operator.
    std::string cyclic = fixture;
    cyclic.replace(cyclic.find(R"("next": "bye"})"), 14, R"("next": "travel"})");
    EXPECT_THROW(load(cyclic.c_str()), ContentError);

    std::string dangling = fixture;
    dangling.replace(dangling.find(R"("next": "done")"), 14, R"("next": "nowhere")");
    EXPECT_THROW(load(dangling.c_str()), ContentError);

    std::string bad_condition = fixture;
    bad_condition.replace(bad_condition.find(R"("eq": true)"), 10, R"("like": true)");
    EXPECT_THROW(load(bad_condition.c_str()), ContentError);
}
