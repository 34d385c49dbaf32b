/*
 * Presents the year-based interview through the legacy bot API, in which each legacy year of a
 * user is a bot whose chat is the first task of the year's content. Every request first resolves
 * its bot through find_bot, which accepts only years whose content is known and legacy. Most
 * changes are then delegated to Interview within the caller's transaction, and answer reads the
 * bot before handing off to Interview::reply, which runs its own transactions. Version-2 messages
 * coming back are rewritten by bot_message, and the year's refund rides on the last message of
 * each list.
 */
#include "chat/legacy.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>

#include "auth/users.hpp"
#include "chat/records.hpp"
#include "store/async_write.hpp"

namespace qv::chat {

namespace json = boost::json;
using Kind = InterviewError::Kind;

namespace {

// Converts stored cents to euros for the client, e.g. 1234 cents become 12.34.
double euros(std::int64_t cents) {
    return static_cast<double>(cents) / 100.0;
}

// A legacy year of the user with its content and its bot.
struct Bot {
    YearRow year;
    const YearContent* content = nullptr;
    const Task* chat = nullptr;

    // The graph version the client sends back with edits and deletions.
    std::int64_t version() const {
        // std::from_chars leaves v untouched when the text does not start with digits, so such a
        // version reads as 1; "7" gives 7.
        std::int64_t v = 1;
        std::from_chars(content->version.data(), content->version.data() + content->version.size(), v);
        return v;
    }
};

// A missing year, a year whose content the catalog does not know and a non-legacy year all throw
// the same not_found, so callers cannot tell them apart. Legacy content is assumed to have at
// least one task, since front() becomes the chat.
Bot find_bot(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
             const std::string& bot_id, Lang lang) {
    auto year = find_year(tx, user_id, bot_id, false);
    const YearContent* content = year ? catalog.year(year->year) : nullptr;
    if (content == nullptr || !content->legacy) throw not_found(lang);
    return {std::move(*year), content, &content->tasks.front()};
}

// Uses the English text only for Lang::en and the German text for every other language; the kind
// is bad_answer.
InterviewError bad_request(Lang lang, const char* de, const char* en) {
    return {Kind::bad_answer, lang == Lang::en ? en : de};
}

// A message of the operations (version-2 form) as a message of a bot: sender and receiver instead of
// the role, the bot, its version and the section; a question names the response id its answer must
// echo (the question's own id); an answer may be edited and deleted; messages of a running edit are
// marked new.
json::object bot_message(json::object m, const Bot& bot, const std::string& user_id, bool in_edit) {
    // The role decides the direction: a user message goes from the user to the bot, and any other
    // message goes from the bot to the user.
    bool from_user = m.at("role") == "user";
    m.erase("role");
    m["botId"] = bot.year.id;
    m["from"] = from_user ? user_id : bot.year.id;
    m["to"] = from_user ? bot.year.id : user_id;
    m["version"] = bot.version();
    // sectionId is set only when nodeId is a string naming a node of the chat; otherwise the
    // message has no section.
    if (const auto* node_id = m.if_contains("nodeId"); node_id && node_id->is_string())
        if (const Node* node = bot.chat->node(node_id->as_string())) m["sectionId"] = node->section;
    // The question's own id becomes its responseId, so the client echoes it as response.id, and
    // answer passes that id on to reply as the message id.
    if (auto* request = m.if_contains("request"); request && request->is_object())
        request->as_object()["responseId"] = m.at("id");
    if (from_user) {
        m["multidelete"] = true;
        m["editInfo"] = json::object{};
    }
    if (in_edit) m["editState"] = 2;  // NEW
    return m;
}

// The refund rides on the last message of a list; the client reads the last one it has.
void attach_refund(json::array& messages, const YearRow& year) {
    // An empty list has no message to carry the refund, so it is sent without one.
    if (messages.empty()) return;
    messages.back().as_object()["additionalData"] = json::object{{"refundValue", euros(year.refund_cents)}};
}

json::array bot_messages(const std::vector<MessageRow>& rows, const Bot& bot, const std::string& user_id,
                         Lang lang) {
    json::array out;
    for (const auto& row : rows)
        out.push_back(bot_message(message_json(row, *bot.chat, lang), bot, user_id, row.in_edit));
    attach_refund(out, bot.year);
    return out;
}

json::array sections_json(store::Transaction& tx, const Bot& bot, Lang lang) {
    // Groups the shown message ids by the section of their node. Messages whose node the chat does
    // not know appear in no section.
    std::map<std::string, json::array> ids;
    for (auto& [id, node_id] : shown_message_nodes(tx, bot.year.id, bot.chat->id))
        if (const Node* node = bot.chat->node(node_id)) ids[node->section].push_back(json::string(id));
    json::array out;
    int position = 0;
    // Sections keep the chat's order and are numbered from 0. ids[s.id] yields an empty list for a
    // section without messages, and the name repeats the id.
    for (const auto& s : bot.chat->sections)
        out.push_back(json::object{{"id", s.id},
                                   {"name", s.id},
                                   {"title", s.title.in(lang)},
                                   {"description", s.description.in(lang)},
                                   {"emoji", s.emoji},
                                   {"estimatedLength", s.estimated_length},
                                   {"position", position++},
                                   {"messageIds", std::move(ids[s.id])}});
    return out;
}

std::string status_of(const YearRow& year, const std::optional<BotState>& state) {
    // A stored bot state takes precedence. Without one, an "open" year shows as open and a year
    // with any other status shows as editing.
    if (state) return state->status;
    return year.status == "open" ? "open" : "editing";
}

json::object status_json(const YearRow& year, const std::optional<BotState>& state, bool active) {
    json::object o{{"id", year.id},
                   {"active", active},
                   {"refund", euros(year.refund_cents)},
                   {"status", status_of(year, state)},
                   {"deliveryState", "start"},
                   {"showRefundDiscrepancy", false},
                   {"showTaxProcessingDurationWarning", false},
                   {"isObjectionPeriodExpired", false},
                   {"vastDocumentsStatus", "none"}};
    // submitId appears only when the stored state carries a non-empty one.
    if (state && !state->submit_id.empty()) o["submitId"] = state->submit_id;
    return o;
}

// The legacy year the user changed last, if any was changed.
const YearRow* active_bot(const std::vector<YearRow>& years, const Catalog& catalog) {
    const YearRow* active = nullptr;
    for (const auto& y : years) {
        // Only a legacy year changed after its creation qualifies, and the latest change wins. On
        // equal change times the year listed first stays active. The returned pointer points into
        // `years`.
        const YearContent* content = catalog.year(y.year);
        if (content && content->legacy && y.changed_ms > y.created_ms &&
            (active == nullptr || y.changed_ms > active->changed_ms))
            active = &y;
    }
    return active;
}

// Whether the client's view of the answer still holds: the bot's version and the response id it names.
void check_answer_ref(store::Transaction& tx, const Bot& bot, const std::string& message_id,
                      const AnswerRef& ref, Lang lang) {
    // The version is checked only when the client sent one.
    if (ref.version && *ref.version != bot.version()) throw out_of_sync(lang);
    // Without a response id, the version is the only check.
    if (!ref.response_id) return;
    auto row = shown_message(tx, bot.year.id, bot.chat->id, message_id);
    // The named message must still be shown and must be the user's, otherwise the client's view is
    // out of date.
    if (!row || row->role != "user") throw out_of_sync(lang);
    // The stored answer's response.id has to match the id the client sent, so a client holding a
    // replaced answer gets out_of_sync.
    const auto body = json::parse(row->body).as_object();
    const auto* response = body.at("response").as_object().if_contains("id");
    if (response == nullptr || !response->is_string() || response->as_string() != *ref.response_id)
        throw out_of_sync(lang);
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    // Folds each byte with std::tolower, so the search compares text and query case-insensitively
    // byte by byte.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The bot's task as a task record of the year, from the year's record.
json::object tasks_json(const json::object& year) {
    // Takes only these four fields from the year record built by Interview::year; at() throws if
    // one of them is absent.
    return {{"tasks", year.at("tasks")},
            {"refund", year.at("refund")},
            {"status", year.at("status")},
            {"version", year.at("version")}};
}

}  // namespace

json::object LegacyChats::bots(store::Transaction& tx, const std::string& user_id,
                               const std::optional<std::string>& scope, Lang lang) const {
    const auto& catalog = iv_->catalog();
    auto years = user_years(tx, user_id);
    // The active bot is chosen among all years before the scope filter. activeBotId can therefore
    // name a bot that is left out of the filtered list.
    const YearRow* active = active_bot(years, catalog);
    json::array list;
    for (const auto& y : years) {
        const YearContent* content = catalog.year(y.year);
        // Skips years that are not legacy and, when a scope is given, years of other scopes.
        if (content == nullptr || !content->legacy || (scope && y.scope != *scope)) continue;
        Bot bot{y, content, &content->tasks.front()};
        json::array languages;
        for (const auto& l : bot.chat->languages) languages.push_back(json::string(l));
        list.push_back(json::object{{"id", y.id},
                                    {"name", content->title.in(lang)},
                                    {"title", content->title.in(lang)},
                                    {"year", y.year},
                                    {"scope", y.scope},
                                    {"version", bot.version()},
                                    {"refund", euros(y.refund_cents)},
                                    {"languages", std::move(languages)},
                                    {"active", &y == active},
                                    {"disabled", false},
                                    {"botStatus", status_json(y, find_bot_state(tx, y.id), &y == active)}});
    }
    json::object out{{"bots", std::move(list)}};
    if (active) out["activeBotId"] = active->id;
    return out;
}

json::object LegacyChats::bot_status(store::Transaction& tx, const std::string& user_id,
                                     const std::string& bot_id, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    const YearRow* active = active_bot(user_years(tx, user_id), iv_->catalog());
    return status_json(bot.year, find_bot_state(tx, bot.year.id), active && active->id == bot.year.id);
}

std::optional<json::object> LegacyChats::page(store::Transaction& tx, const std::string& user_id,
                                              const PageQuery& q, Lang lang, bool may_write) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, q.bot_id, lang);
    auto task = year_task(tx, bot.year.id, bot.chat->id);
    if (!task) throw not_found(lang);
    // With a read-only transaction the page answers nothing, and the caller retries with a write
    // transaction.
    if (task->open_node_id.empty()) {  // never opened, or started over: the bot's first messages
        if (!may_write) return std::nullopt;
        // Writes the bot's first messages and discards the result. Bot and task are then read
        // again because that call changed them.
        iv_->messages(tx, user_id, bot.year.id, bot.chat->id, lang, true);
        bot = find_bot(tx, iv_->catalog(), user_id, q.bot_id, lang);
        task = year_task(tx, bot.year.id, bot.chat->id);
    }
    const auto& year_id = bot.year.id;
    const auto& chat_id = bot.chat->id;
    std::vector<MessageRow> rows;
    bool more_before = false, more_after = false;
    json::object out;
    if (q.message_id) {
        auto anchor = shown_message(tx, year_id, chat_id, *q.message_id);
        if (!anchor)
            throw InterviewError(Kind::not_found, lang == Lang::en ? "This message is not in the chat."
                                                                   : "Diese Nachricht ist nicht im Chat.");
        // Both limits, or none (10 on each side): a page around the message, which it holds.
        const bool around = q.limit_before.has_value() == q.limit_after.has_value();
        // Example: limit_before=5 with no limit_after is not "around", so before=5 and after=0,
        // and the anchor is included only if q.include asks for it.
        const std::int64_t before = q.limit_before.value_or(around ? 10 : 0);
        const std::int64_t after = q.limit_after.value_or(around ? 10 : 0);
        const bool include = q.include || around;
        // One message more on each side tells whether the chat goes on beyond the page.
        rows = shown_messages_before(tx, year_id, chat_id, anchor->seq, before + 1);
        more_before = static_cast<std::int64_t>(rows.size()) > before;
        if (more_before) rows.erase(rows.begin());
        if (include) rows.push_back(*anchor);
        // Messages after the anchor start at its sequence number plus one. An extra row there sets
        // hasMoreAfter and is removed from the end.
        auto tail = shown_messages_from(tx, year_id, chat_id, anchor->seq + 1, after + 1);
        more_after = static_cast<std::int64_t>(tail.size()) > after;
        if (more_after) tail.pop_back();
        rows.insert(rows.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
        // A page that leaves the message out still has it on that side.
        if (!include && before == 0) more_before = true;
        if (!include && after == 0) more_after = true;
    } else {
        // Without an anchor the page holds the newest count messages (20 by default), read
        // backwards from the largest sequence number. Sections are sent only with this page.
        const std::int64_t count = q.count.value_or(20);
        rows =
            shown_messages_before(tx, year_id, chat_id, std::numeric_limits<std::int64_t>::max(), count + 1);
        more_before = static_cast<std::int64_t>(rows.size()) > count;
        if (more_before) rows.erase(rows.begin());
        out["sections"] = sections_json(tx, bot, lang);
    }
    out["messages"] = bot_messages(rows, bot, user_id, lang);
    out["hasMoreBefore"] = more_before;
    out["hasMoreAfter"] = more_after;
    // The task is in an edit while it records where its edit started.
    out["editModeActive"] = !task->edit_start_id.empty();
    return out;
}

boost::asio::awaitable<json::object> LegacyChats::answer(store::Database& db, const std::string& user_id,
                                                         const json::object& message, Lang lang,
                                                         const Interview::RunBlocking& run_blocking) const {
    const auto* bot_id = message.if_contains("botId");
    const auto* response = message.if_contains("response");
    const auto* response_id =
        response && response->is_object() ? response->as_object().if_contains("id") : nullptr;
    // Both ids must be strings. The response id names the question being answered, which
    // bot_message set to the question's message id.
    if (bot_id == nullptr || !bot_id->is_string() || response_id == nullptr || !response_id->is_string())
        throw bad_request(lang,
                          "Die Antwort nennt ihren Bot (\"botId\") und ihre Frage (\"response.id\") nicht.",
                          "The answer does not name its bot (\"botId\") and its question (\"response.id\").");
    std::optional<Bot> bot;
    // The bot is looked up in a short read run through run_blocking. reply then decides in its own
    // transactions whether the answer is written or conflicts.
    co_await store::read_nearby(db, run_blocking, [&] {
        db.read([&](store::Transaction& tx) {
            bot = find_bot(tx, iv_->catalog(), user_id, std::string(bot_id->as_string()), lang);
        });
    });
    // An empty registrar makes reply register nobody.
    const Registrar no_registration;  // legacy years are never an anonymous account's
    auto out =
        co_await iv_->reply(db, user_id, bot->year.id, bot->chat->id, std::string(response_id->as_string()),
                            message, lang, no_registration, run_blocking);
    // The refund of the answer's year as it now stands.
    bot->year.refund_cents = static_cast<std::int64_t>(out.at("refund").to_number<double>() * 100.0 + 0.5);
    // An answer given during an edit comes back with editingStartId, and all its messages are then
    // marked new.
    const bool editing = out.contains("editingStartId");
    json::array messages;
    for (auto& m : out.at("messages").as_array())
        messages.push_back(bot_message(std::move(m.as_object()), *bot, user_id, editing));
    attach_refund(messages, bot->year);
    co_return json::object{{"messages", std::move(messages)}, {"editModeActive", editing}};
}

json::object LegacyChats::reopen(store::Transaction& tx, const std::string& user_id,
                                 const std::string& bot_id, const std::string& message_id,
                                 const AnswerRef& ref, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    // Rejects a stale client view before anything is changed.
    check_answer_ref(tx, bot, message_id, ref, lang);
    auto out = iv_->reopen(tx, user_id, bot.year.id, bot.chat->id, message_id, lang);
    // The legacy client receives only the new refund and whether an edit is running, not the
    // messages.
    return {{"refund", out.at("refund")}, {"editModeActive", out.contains("editingStartId")}};
}

json::object LegacyChats::delete_answer(store::Transaction& tx, const std::string& user_id,
                                        const std::string& bot_id, const std::string& message_id,
                                        const AnswerRef& ref, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    check_answer_ref(tx, bot, message_id, ref, lang);
    auto out = iv_->delete_answer(tx, user_id, bot.year.id, bot.chat->id, message_id, lang);
    return {{"refund", out.at("refund")}, {"editModeActive", out.contains("editingStartId")}};
}

void LegacyChats::delete_chat(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                              Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    // Deleting the chat restarts the whole year through restart_year, not just the chat's task.
    iv_->restart_year(tx, user_id, bot.year.id, lang);
}

json::object LegacyChats::search(store::Transaction& tx, const std::string& user_id,
                                 const std::string& bot_id, const std::string& query, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    const auto needle = lower_ascii(query);
    json::array ids;
    // Searches every message of the task except replaced ones, and only messages whose "message"
    // object has a string text.
    for (const auto& row : task_messages(tx, bot.year.id, bot.chat->id)) {
        if (row.replaced) continue;
        auto m = message_json(row, *bot.chat, lang);
        const auto* content = m.if_contains("message");
        const auto* text =
            content && content->is_object() ? content->as_object().if_contains("text") : nullptr;
        if (text && text->is_string() && lower_ascii(text->as_string()).find(needle) != std::string::npos)
            ids.push_back(json::string(row.id));
    }
    return {{"messageIds", std::move(ids)}};
}

void LegacyChats::set_state(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                            const std::string& status, const std::string& submit_id, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    // "editing" removes the stored state, so the status falls back to the year's own status.
    if (status == "editing") {
        clear_bot_state(tx, bot.year.id);
        return;
    }
    if (status != "pendingSubmission")
        throw bad_request(lang, "Der Status ist \"editing\" oder \"pendingSubmission\".",
                          "The status is \"editing\" or \"pendingSubmission\".");
    // pendingSubmission is accepted only for a year whose status is "ready", and the submit id is
    // stored with it.
    if (bot.year.status != "ready")
        throw InterviewError(Kind::conflict,
                             lang == Lang::en
                                 ? "The chat is not finished yet, so it cannot be submitted."
                                 : "Der Chat ist noch nicht fertig und kann nicht abgegeben werden.");
    put_bot_state(tx, bot.year.id, {status, submit_id});
}

json::object LegacyChats::extra(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                                Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    return {{"data", year_facts(tx, bot.year)}};
}

outbox::Mail LegacyChats::completion_mail(store::Transaction& tx, const std::string& user_id,
                                          const std::string& bot_id, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, bot_id, lang);
    auto user = auth::find_user(tx, user_id);
    // A mail needs a finished year and a user with an e-mail address; anything else is a conflict.
    if (bot.year.status != "ready" || !user || user->email.empty())
        throw InterviewError(Kind::conflict,
                             lang == Lang::en
                                 ? "The chat is not finished yet, or the account has no e-mail address."
                                 : "Der Chat ist noch nicht fertig oder das Konto hat keine E-Mail-Adresse.");
    char refund[32];
    // Formats the refund with two decimals, and German replaces the point with a comma: 1234 cents
    // give "12.34", or "12,34" in German.
    std::snprintf(refund, sizeof refund, "%.2f", euros(bot.year.refund_cents));
    std::string amount = refund;
    if (lang == Lang::de) std::replace(amount.begin(), amount.end(), '.', ',');
    const auto& title = bot.content->title.in(lang);
    if (lang == Lang::en)
        return {user->email, title + ": all questions answered",
                "You have answered every question of your " + title + ".\n\nYour refund estimate: " + amount +
                    " €.\n\nYou can review and submit it in the app."};
    return {user->email, title + ": alle Fragen beantwortet",
            "Du hast alle Fragen deiner " + title + " beantwortet.\n\nDeine voraussichtliche Erstattung: " +
                amount + " €.\n\nIn der App kannst du sie prüfen und abgeben."};
}

json::object LegacyChats::tasks(store::Transaction& tx, const std::string& user_id,
                                const std::string& year_id, Lang lang) const {
    // The lookup only ensures the year is a legacy year of this user; its result is not needed.
    find_bot(tx, iv_->catalog(), user_id, year_id, lang);
    return tasks_json(iv_->year(tx, user_id, year_id, lang).at("year").as_object());
}

json::object LegacyChats::task_action(store::Transaction& tx, const std::string& user_id,
                                      const std::string& year_id, const std::string& task_id,
                                      const std::string& action, Lang lang) const {
    auto bot = find_bot(tx, iv_->catalog(), user_id, year_id, lang);
    // task_id may name any task of the year, not only the bot's chat.
    auto task = year_task(tx, bot.year.id, task_id);
    if (!task) throw not_found(lang);
    if (action == "start") {
        // "start" writes the task's first messages when they are missing; the result is discarded
        // because the tasks view is returned instead.
        iv_->messages(tx, user_id, bot.year.id, task_id, lang, true);
    } else if (action == "finish") {
        // "finish" writes nothing; it only confirms that the task reached its end.
        if (task->status != "done")
            throw InterviewError(Kind::conflict, lang == Lang::en
                                                     ? "The chat has not reached its end yet."
                                                     : "Der Chat ist noch nicht an seinem Ende.");
    } else {
        throw bad_request(lang, "Die Aktion ist \"start\" oder \"finish\".",
                          "The action is \"start\" or \"finish\".");
    }
    return tasks(tx, user_id, year_id, lang);
}

}  // namespace qv::chat
