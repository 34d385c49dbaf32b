// Calls of one user to the bot chats of legacy years (version-1 routes), for the tests over HTTP.
#pragma once

#include <boost/json.hpp>
#include <string>

#include "served_interview.hpp"

namespace qv::chat::testing {

struct LegacyChat {
    Api api;
    std::string user_id;

    std::string bot_id(int year) const {
        const auto bots = api.ok("GET", "bots");
        for (const auto& b : bots.at("bots").as_array())
            if (b.at("year") == year) return std::string(b.at("id").as_string());
        ADD_FAILURE() << "no bot of " << year;
        return {};
    }
    // GET messages of the bot with the further query `query` ("&count=20", "&message_id=...").
    json::object page(const std::string& bot, const std::string& query = "&count=20") const {
        return api.ok("GET", "messages?bot_id=" + bot + query + "&user_id=" + user_id);
    }
    json::array all(const std::string& bot) const {
        return page(bot, "&count=99999").at("messages").as_array();
    }

    // The bot message whose request waits for an answer: the last one with a request other than a
    // client action, unless an answer follows it.
    static const json::object* question(const json::array& messages) {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            const auto& m = it->as_object();
            if (m.contains("response")) return nullptr;
            if (auto* r = m.if_contains("request"); r && r->at("type") != "action") return &m;
        }
        return nullptr;
    }

    test::HttpReply send(const std::string& bot, const std::string& response_id,
                         const json::value& value) const {
        json::object message{{"id", "00000000-0000-4000-8000-000000000000"},
                             {"botId", bot},
                             {"from", user_id},
                             {"to", bot},
                             {"response", json::object{{"id", response_id}, {"value", value}}}};
        return api.call("POST", "chat?autopilot=false", json::serialize(json::object{{"message", message}}));
    }
    // Answers the open question; the reply's messages.
    json::array answer(const std::string& bot, const json::value& value) const {
        auto list = all(bot);
        const auto* q = question(list);
        EXPECT_NE(q, nullptr) << "no open question";
        if (q == nullptr) return {};
        auto reply = send(bot, std::string(q->at("request").at("responseId").as_string()), value);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.status == 200 ? reply.json().at("messages").as_array() : json::array{};
    }
    // The user's answer to `node`.
    json::object answer_to(const std::string& bot, const std::string& node) const {
        for (const auto& m : all(bot))
            if (m.at("from") == json::value(user_id) && m.at("nodeId") == json::value(node))
                return m.as_object();
        ADD_FAILURE() << "no answer to " << node;
        return {};
    }
};

}  // namespace qv::chat::testing
