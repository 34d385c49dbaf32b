#include "chat/graph.hpp"

#include <gtest/gtest.h>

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

    auto first = walk(task, *task.node(task.start), {});
    ASSERT_EQ(first.messages.size(), 3u);  // two texts of hello, the question of travel
    EXPECT_EQ(first.stop->id, "travel");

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

    auto question = render_part(*task.node("travel"), 0, Lang::en);
    EXPECT_EQ(question.at("message").at("text"), "Travelled?");
    EXPECT_EQ(question.at("message").at("helpId"), "h");
    EXPECT_EQ(question.at("request").at("yes").at("text"), "Yes");

    auto statement = render_part(*task.node("hello"), 0, Lang::de);
    EXPECT_FALSE(statement.contains("request"));

    auto action = render_part(*task.node("bye"), 0, Lang::de);
    EXPECT_FALSE(action.contains("message"));
    EXPECT_EQ(action.at("request").at("type"), "action");
    EXPECT_EQ(action.at("request").at("actions").at(0).at("type"), "client-end");

    auto end = render_part(*task.node("done"), 0, Lang::de);
    EXPECT_EQ(end.at("message").at("type"), "finalTask");
}

TEST(Graph, ProgressCountsTheLongestRemainingPath) {
    auto year = load(fixture);
    const Task& task = year.tasks[0];
    EXPECT_EQ(task.node("hello")->remaining_questions, 2);
    EXPECT_DOUBLE_EQ(task_progress(0, task.node("travel")), 0.0);
    EXPECT_DOUBLE_EQ(task_progress(1, task.node("km")), 0.5);
    EXPECT_DOUBLE_EQ(task_progress(1, task.node("done")), 1.0);
}

TEST(Graph, LoadingRefusesBrokenGraphs) {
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
