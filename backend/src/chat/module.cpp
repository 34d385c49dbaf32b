/*
 * Registers the chat's HTTP routes and builds the chat module from a catalog of year content. The
 * version-1 routes go to a shared `LegacyChats` and the version-2 year and task routes go to the
 * `Interview` itself. Every route runs its operation through `answer` or `answer_async`, so
 * interview failures become 404, 409 or 400 in one place. Reads that may first have to start a
 * chat try a read transaction and repeat in a write one. Mails are added to the outbox queue
 * inside the same write as the answer, and the queue is woken only after that write returns.
 * `interview_case_source` builds a tax case from a year's facts.
 */
#include "chat/module.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "account/registration.hpp"
#include "chat/checks.hpp"
#include "chat/interview.hpp"
#include "chat/legacy.hpp"
#include "chat/records.hpp"
#include "chat/tax_facts.hpp"
#include "chat/years.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"
#include "outbox/outbox.hpp"
#include "outbox/queue.hpp"
#include "store/async_write.hpp"

namespace qv::chat {

namespace json = boost::json;
using http::Access;
using http::Method;
using http::Request;
using http::Response;

namespace {

// Only English is checked, so any other request language, present or future, falls back to German.
Lang lang_of(const Request& req) {
    return req.language == http::Language::en ? Lang::en : Lang::de;
}

// Runs an interview operation and maps its failures onto statuses.
template <class F>
Response answer(const Request& req, F&& f) {
    try {
        return Response::json(f());
    } catch (const InterviewError& e) {
        // Each failure kind maps to one status and keeps the error's own text: something not there
        // gives 404, a state that forbids the operation gives 409, and an answer that does not fit
        // gives 400. Exceptions of any other type pass through unchanged.
        switch (e.kind()) {
            case InterviewError::Kind::not_found:
                throw http::not_found(e.what());
            case InterviewError::Kind::conflict:
                throw http::conflict(e.what());
            case InterviewError::Kind::bad_answer:
                throw http::bad_request(e.what());
        }
        // Reached only for a kind the switch does not list; the original `InterviewError` then
        // propagates unchanged.
        throw;
    } catch (const UnknownCheck&) {
        throw http::bad_request(req.text("Diese Prüfung gibt es nicht oder der Wert passt nicht zu ihr.",
                                         "This check does not exist or the value does not fit it."));
    }
}

// `answer` for an operation that is a coroutine.
template <class F>
boost::asio::awaitable<Response> answer_async(const Request& req, F&& f) {
    // The failure is kept and rethrown inside `answer`'s try block, so coroutine operations get
    // exactly the same status mapping as blocking ones.
    std::exception_ptr failure;
    try {
        co_return Response::json(co_await f());
    } catch (...) {
        failure = std::current_exception();
    }
    // The lambda never returns normally; its `json::object` return type exists only to fit
    // `answer`'s `Response::json(f())`.
    co_return answer(req, [&]() -> json::object { std::rethrow_exception(failure); });
}

// The answer message of a reply or an edit: {"message": {...}}.
json::object answer_message(const Request& req) {
    // The body must be a JSON object. A missing "message", or one that is not an object, stops the
    // request with 400 before any database work.
    auto body = http::json_object_body(req);
    auto* message = body.if_contains("message");
    if (message == nullptr || !message->is_object())
        throw http::bad_request(
            req.text("Die Antwort fehlt (\"message\").", "The answer is missing (\"message\")."));
    return message->as_object();
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to `unsigned char` keeps bytes above 127 valid input for `std::tolower`; letters
    // are lowered byte by byte.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Entries of an interview list whose title or subtitle contains the query, the shorter titles first.
json::object autocomplete(const Catalog& catalog, const Request& req) {
    // A missing "type" becomes the empty string. It then only matches a list stored under that
    // key, otherwise the result is an empty "options" array.
    auto type = req.query_param("type").value_or("");
    std::string query = lower(req.query_param("query").value_or(""));
    Lang lang = lang_of(req);
    json::array options;
    // Only the newest year's lists are searched, whatever year the user is in.
    const YearContent* content = catalog.year(catalog.newest());
    if (auto it = content->autocomplete.find(type); it != content->autocomplete.end()) {
        std::vector<const AutocompleteItem*> hits;
        for (const auto& item : it->second)
            if (query.empty() || lower(item.title.in(lang)).find(query) != std::string::npos ||
                lower(item.subtitle.in(lang)).find(query) != std::string::npos)
                hits.push_back(&item);
        // Titles are ordered by byte length, and the stable sort keeps catalog order among equal
        // lengths. For query "b", "Bonn" (4) comes before "Berlin" and "Bremen" (6 each), which
        // keep their list order.
        std::stable_sort(hits.begin(), hits.end(), [&](auto* a, auto* b) {
            return a->title.in(lang).size() < b->title.in(lang).size();
        });
        for (const auto* item : hits)
            options.push_back(json::object{{"id", item->value},
                                           {"value", item->value},
                                           {"valueText", item->title.in(lang)},
                                           {"title", item->title.in(lang)},
                                           {"subTitle", item->subtitle.in(lang)}});
    }
    return {{"options", std::move(options)}};
}

// Registration of the anonymous account during an answer; the confirmation mail is queued in the
// answer's write and goes out after the commit (outbox/queue.hpp).
class ChatRegistration {
public:
    // Holds references only, so the object must live on the handler's stack or coroutine frame for
    // as long as the registrar it hands out can be called.
    ChatRegistration(ServiceContext& ctx, outbox::Queue& queue, const Request& req)
        : ctx_(ctx), queue_(queue), req_(req) {}

    Registrar registrar() {
        // The lambda captures `this`, so every call reaches the same `queued_` flag that
        // `send_queued` reads later.
        return [this](store::Transaction& tx, const std::string& email) {
            try {
                auto mail =
                    account::register_from_chat(tx, ctx_.config, req_, req_.authenticated_user(), email);
                // No mail means nothing to send, and `queued_` stays false.
                if (!mail) return;
                // Queuing in the answer's own transaction means the mail commits or rolls back
                // together with the answer.
                queue_.add(tx, *mail);
                queued_ = true;
            } catch (const account::AddressInUse&) {
                // An address that already has an account becomes a bad answer, so the user gets
                // 400 with a hint instead of an unmapped failure.
                throw InterviewError(InterviewError::Kind::bad_answer,
                                     req_.text("Zu dieser E-Mail-Adresse gibt es schon ein Konto. Melde dich "
                                               "damit an oder gib eine andere Adresse an.",
                                               "This e-mail address already has an account. Sign in with it "
                                               "or give another address."));
            }
        };
    }

    // After the write: the queue sends now instead of at its next look.
    void send_queued() const {
        // Without a queued mail there is nothing to hurry, so the queue keeps its own rhythm.
        if (queued_) queue_.wake();
    }

private:
    ServiceContext& ctx_;
    outbox::Queue& queue_;
    const Request& req_;
    bool queued_ = false;
};

// An operation that does all its work inside its write: the request waits for the commit without
// holding a thread.
template <class Operation>
void add_write(http::Router& router, store::Database& db, Method method, std::string_view pattern,
               Operation operation, Access access = Access::user) {
    // The operation is copied into the handler, while `db` is held by reference and must outlive
    // the router. Errors of the write are mapped by `answer_async` like any other operation.
    router.add_async(
        method, pattern, access,
        [&db, operation](Request& req, const http::Offload&) -> boost::asio::awaitable<Response> {
            co_return co_await answer_async(req, [&] {
                return store::write_async(db, [&](store::Transaction& tx) { return operation(tx, req); });
            });
        });
}

// Gives the user the years it should have (see years.hpp), on the first list it asks for.
void add_years_once(store::Database& db, const Interview& iv, const std::string& user) {
    // The check runs in a read, so the common case where nothing is missing costs no write
    // transaction.
    bool missing =
        db.read([&](store::Transaction& tx) { return years_missing(tx, iv.catalog(), user, iv.today()); });
    // Only the write is guarded; a failure of the read above propagates as usual.
    try {
        if (missing)
            db.write([&](store::Transaction& tx) { add_missing_years(tx, iv.catalog(), user, iv.today()); });
    } catch (const store::UniqueViolation&) {
        // A request running at the same time added them.
    }
}

// A whole-number query parameter from 0 to `most`; 400 for anything else.
std::optional<std::int64_t> query_number(const Request& req, std::string_view name, std::int64_t most) {
    // An absent parameter is allowed and yields no value; a present one must be valid.
    auto text = req.query_param(name);
    if (!text) return std::nullopt;
    std::int64_t value = -1;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // `from_chars` leaves `end` short on trailing text and reports overflow as an error. So
    // "12abc", "-3", "+5", " 7" and any value above `most` all give 400; with `most` 100000,
    // "100001" fails.
    if (error != std::errc() || end != text->data() + text->size() || value < 0 || value > most)
        throw http::bad_request(
            req.text("Der Parameter \"" + std::string(name) + "\" ist keine passende Zahl.",
                     "The parameter \"" + std::string(name) + "\" is not a fitting number."));
    return value;
}

// A query parameter the route needs; 400 when it is missing or empty.
std::string required_query(const Request& req, std::string_view name) {
    auto value = req.query_param(name);
    // An empty value counts as missing.
    if (!value || value->empty())
        throw http::bad_request(req.text("Der Parameter \"" + std::string(name) + "\" fehlt.",
                                         "The parameter \"" + std::string(name) + "\" is missing."));
    return *value;
}

// The user a version-1 chat route names in its query must be the caller.
void check_named_user(const Request& req) {
    // Without "user_id" in the query nothing is checked; only a named user different from the
    // caller gives 403.
    if (auto named = req.query_param("user_id"); named && *named != req.authenticated_user())
        throw http::forbidden(
            req.text("Dieser Chat gehört zu einem anderen Konto.", "This chat belongs to another account."));
}

AnswerRef answer_ref(const Request& req) {
    // The version must fit a 32-bit int; the response id is passed on unchecked.
    return {query_number(req, "version", std::numeric_limits<std::int32_t>::max()),
            req.query_param("response_id")};
}

// Longest search text; a search is for a word or two.
constexpr std::size_t max_search_text = 200;
// Most messages of one page: the client asks for 99,999 to load a whole chat.
constexpr std::int64_t max_page = 100000;

// The legacy years' bot chats (version 1); see legacy.hpp.
void register_legacy_routes(http::Router& router, ServiceContext& ctx, std::shared_ptr<const Interview> iv,
                            std::shared_ptr<outbox::Queue> mail_out) {
    // `db` is captured by reference in the handlers, so the service context must outlive the
    // router. One `LegacyChats` is shared by all the version-1 routes.
    auto& db = ctx.db;
    auto chats = std::make_shared<const LegacyChats>(iv);
    router.add(Method::get, "bots", Access::user, [&db, iv, chats](Request& req) {
        return answer(req, [&] {
            // The user's years are added before the list is read, so a new user's first call
            // already sees its bots.
            add_years_once(db, *iv, req.authenticated_user());
            return db.read([&](store::Transaction& tx) {
                return chats->bots(tx, req.authenticated_user(), req.query_param("scope"), lang_of(req));
            });
        });
    });
    router.add(Method::get, "bots/{botId}", Access::user, [&db, chats](Request& req) {
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                return chats->bot_status(tx, req.authenticated_user(), req.param("botId"), lang_of(req));
            });
        });
    });
    router.add(Method::get, "messages", Access::user, [&db, chats](Request& req) {
        // The ownership check and parameter parsing happen before any transaction, so bad input
        // costs no database work.
        check_named_user(req);
        PageQuery query{required_query(req, "bot_id"),
                        req.query_param("message_id"),
                        query_number(req, "limit_before", max_page),
                        query_number(req, "limit_after", max_page),
                        query_number(req, "count", max_page),
                        http::query_bool(req, "include").value_or(false)};
        return answer(req, [&] {
            auto fetch = [&](store::Transaction& tx, bool may_write) {
                return chats->page(tx, req.authenticated_user(), query, lang_of(req), may_write);
            };
            // Most pages need only a read. `page` returns nothing when the chat must first be
            // started, and then the whole page is computed again in a fresh write transaction.
            auto out = db.read([&](store::Transaction& tx) { return fetch(tx, false); });
            if (!out) out = db.write([&](store::Transaction& tx) { return fetch(tx, true); });
            return std::move(*out);
        });
    });
    add_write(router, db, Method::del, "messages", [chats](store::Transaction& tx, const Request& req) {
        check_named_user(req);
        chats->delete_chat(tx, req.authenticated_user(), required_query(req, "bot_id"), lang_of(req));
        return json::object{};
    });
    router.add_async(
        Method::post, "chat", Access::user,
        [&db, chats](Request& req, const http::Offload& offload) -> boost::asio::awaitable<Response> {
            // The body is parsed before the coroutine starts, so a malformed answer is refused
            // without touching the database.
            const auto message = answer_message(req);
            co_return co_await answer_async(req, [&] {
                // The legacy answer gets the database and the offload rather than a transaction,
                // so it manages its own transactions; it has no registrar.
                return chats->answer(db, req.authenticated_user(), message, lang_of(req), offload);
            });
        });
    add_write(router, db, Method::patch, "messages/{messageId}",
              [chats](store::Transaction& tx, const Request& req) {
                  return chats->reopen(tx, req.authenticated_user(), required_query(req, "bot_id"),
                                       req.param("messageId"), answer_ref(req), lang_of(req));
              });
    add_write(router, db, Method::del, "messages/{messageId}",
              [chats](store::Transaction& tx, const Request& req) {
                  return chats->delete_answer(tx, req.authenticated_user(), required_query(req, "bot_id"),
                                              req.param("messageId"), answer_ref(req), lang_of(req));
              });
    router.add(Method::get, "messages/search", Access::user, [&db, chats](Request& req) {
        check_named_user(req);
        auto bot_id = required_query(req, "bot_id");
        auto text = required_query(req, "query");
        // The length limit counts bytes, so a 200-byte limit is fewer letters in text with
        // multi-byte characters.
        if (text.size() > max_search_text || !http::is_valid_utf8(text))
            throw http::bad_request(req.text("Der Suchtext ist zu lang oder kein gültiger Text.",
                                             "The search text is too long or not valid text."));
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                return chats->search(tx, req.authenticated_user(), bot_id, text, lang_of(req));
            });
        });
    });
    add_write(
        router, db, Method::patch, "users/{uid}/bots/{botId}/state",
        [chats](store::Transaction& tx, const Request& req) {
            // A missing "submit_id" is passed as the empty string.
            chats->set_state(tx, req.authenticated_user(), req.param("botId"), required_query(req, "status"),
                             req.query_param("submit_id").value_or(""), lang_of(req));
            return json::object{};
        },
        Access::owner);
    router.add(Method::get, "users/{uid}/resend", Access::owner, [&db, chats, mail_out](Request& req) {
        auto bot_id = required_query(req, "bot_id");
        // The version is parsed only to refuse an unfit value with 400; the result is not used.
        query_number(req, "version", std::numeric_limits<std::int32_t>::max());
        auto out = answer(req, [&] {
            db.write([&](store::Transaction& tx) {
                // The completion mail is queued in the same write, so it is only sent if that
                // write commits.
                mail_out->add(tx, chats->completion_mail(tx, req.authenticated_user(), bot_id, lang_of(req)));
            });
            return json::object{{"sent", true}};
        });
        // Reached only when `answer` did not throw, so the queue is woken after the commit.
        mail_out->wake();
        return out;
    });
    router.add(Method::get, "users/{uid}/extra", Access::owner, [&db, chats](Request& req) {
        auto bot_id = required_query(req, "bot_id");
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                return chats->extra(tx, req.authenticated_user(), bot_id, lang_of(req));
            });
        });
    });
    router.add(Method::get, "years/{yearId}/tasks", Access::user, [&db, chats](Request& req) {
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                return chats->tasks(tx, req.authenticated_user(), req.param("yearId"), lang_of(req));
            });
        });
    });
    router.add(Method::patch, "years/{yearId}/tasks/{taskId}", Access::user, [&db, chats](Request& req) {
        auto body = http::json_object_body(req);
        // The action comes from the JSON body and is read before the write transaction opens.
        auto action = http::required_string(req, body, "action");
        return answer(req, [&] {
            return db.write([&](store::Transaction& tx) {
                return chats->task_action(tx, req.authenticated_user(), req.param("yearId"),
                                          req.param("taskId"), action, lang_of(req));
            });
        });
    });
}

void register_routes(http::Router& router, ServiceContext& ctx, std::shared_ptr<const Interview> iv) {
    auto& db = ctx.db;
    // One outbox queue serves both the legacy resend route and the version-2 registration mails.
    auto mail_out = std::make_shared<outbox::Queue>(ctx.db, outbox::make_outbox(ctx.config));
    register_legacy_routes(router, ctx, iv, mail_out);
    router.add(Method::get, "v2/years", Access::user, [&db, iv](Request& req) {
        const auto& user = req.authenticated_user();
        // Variants are left out unless the query asks for them.
        bool variants = http::query_bool(req, "include_variants").value_or(false);
        return answer(req, [&] {
            add_years_once(db, *iv, user);
            return db.read(
                [&](store::Transaction& tx) { return iv->years(tx, user, variants, lang_of(req)); });
        });
    });
    router.add(Method::get, "v2/years/{yearId}", Access::user, [&db, iv](Request& req) {
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                return iv->year(tx, req.authenticated_user(), req.param("yearId"), lang_of(req));
            });
        });
    });
    // Deleting a year restarts it rather than removing it.
    add_write(router, db, Method::del, "v2/years/{yearId}", [iv](store::Transaction& tx, const Request& req) {
        return iv->restart_year(tx, req.authenticated_user(), req.param("yearId"), lang_of(req));
    });
    add_write(router, db, Method::post, "v2/years/{yearId}/abort",
              [iv](store::Transaction& tx, const Request& req) {
                  return iv->abort_edit(tx, req.authenticated_user(), req.param("yearId"), lang_of(req));
              });
    router.add(Method::get, "v2/years/{yearId}/tasks/{taskId}/messages", Access::user,
               [&db, iv](Request& req) {
                   return answer(req, [&] {
                       const auto& user = req.authenticated_user();
                       auto fetch = [&](store::Transaction& tx, bool may_write) {
                           return iv->messages(tx, user, req.param("yearId"), req.param("taskId"),
                                               lang_of(req), may_write);
                       };
                       // Same read-then-write retry as the legacy page: `messages` returns nothing
                       // when it can only answer with a write.
                       auto out = db.read([&](store::Transaction& tx) { return fetch(tx, false); });
                       if (!out) out = db.write([&](store::Transaction& tx) { return fetch(tx, true); });
                       return std::move(*out);
                   });
               });
    router.add_async(
        Method::post, "v2/years/{yearId}/tasks/{taskId}/messages/{messageId}/reply", Access::user,
        [&db, &ctx, iv, mail_out](Request& req,
                                  const http::Offload& offload) -> boost::asio::awaitable<Response> {
            const auto message = answer_message(req);
            // The registration lives in the coroutine frame across the `co_await`, so the
            // registrar's captured `this` stays valid while `reply` runs.
            ChatRegistration registration(ctx, *mail_out, req);
            const auto registrar = registration.registrar();
            auto out = co_await answer_async(req, [&] {
                return iv->reply(db, req.authenticated_user(), req.param("yearId"), req.param("taskId"),
                                 req.param("messageId"), message, lang_of(req), registrar, offload);
            });
            // Reached only when the reply succeeded; a failure propagates out of `answer_async`
            // and the queue is not woken.
            registration.send_queued();
            co_return out;
        });
    router.add(Method::patch, "v2/years/{yearId}/tasks/{taskId}/messages/{messageId}", Access::user,
               [&db, &ctx, iv, mail_out](Request& req) {
                   auto message = answer_message(req);
                   ChatRegistration registration(ctx, *mail_out, req);
                   // The edit runs in one blocking write, and the mail the registrar may queue
                   // commits with it.
                   auto out = answer(req, [&] {
                       return db.write([&](store::Transaction& tx) {
                           return iv->edit(tx, req.authenticated_user(), req.param("yearId"),
                                           req.param("taskId"), req.param("messageId"), message, lang_of(req),
                                           registration.registrar());
                       });
                   });
                   registration.send_queued();
                   return out;
               });
    add_write(router, db, Method::del, "v2/years/{yearId}/tasks/{taskId}/messages/{messageId}",
              [iv](store::Transaction& tx, const Request& req) {
                  return iv->delete_answer(tx, req.authenticated_user(), req.param("yearId"),
                                           req.param("taskId"), req.param("messageId"), lang_of(req));
              });
    router.add_async(
        Method::del, "v2/years/{yearId}/tasks/{taskId}", Access::user,
        [&db, iv](Request& req, const http::Offload& offload) -> boost::asio::awaitable<Response> {
            co_return co_await answer_async(req, [&] {
                return iv->restart_task(db, req.authenticated_user(), req.param("yearId"),
                                        req.param("taskId"), lang_of(req), offload);
            });
        });
    // The check needs no transaction of its own; it only checks the body's value.
    auto check = [&db, iv](Request& req) {
        auto body = http::json_object_body(req);
        return answer(req, [&] {
            // The year's result is discarded: the lookup is made only so that its failure, mapped
            // by `answer`, ends the request before the check runs.
            if (req.params.count("yearId"))  // the task's own path: the year must be the user's
                db.read([&](store::Transaction& tx) {
                    return iv->year(tx, req.authenticated_user(), req.param("yearId"), lang_of(req));
                });
            return run_check(body, lang_of(req));
        });
    };
    // The same handler serves both routes; only the task route carries "yearId", so only it checks
    // the year.
    router.add(Method::post, "check", Access::user, check);
    router.add(Method::post, "v2/years/{yearId}/tasks/{taskId}/check", Access::user, check);
    router.add(Method::get, "help/{helpId}", Access::user, [&db, iv](Request& req) {
        return answer(req, [&] {
            return db.read([&](store::Transaction& tx) {
                // The route without a year passes an empty year id.
                return iv->help(tx, req.authenticated_user(), "", req.param("helpId"), lang_of(req));
            });
        });
    });
    router.add(Method::get, "v2/years/{yearId}/tasks/{taskId}/help/{helpId}", Access::user,
               [&db, iv](Request& req) {
                   return answer(req, [&] {
                       return db.read([&](store::Transaction& tx) {
                           return iv->help(tx, req.authenticated_user(), req.param("yearId"),
                                           req.param("helpId"), lang_of(req));
                       });
                   });
               });
    router.add(Method::get, "autocomplete", Access::user,
               [iv](Request& req) { return Response::json(autocomplete(iv->catalog(), req)); });
}

}  // namespace

Module chat_module() {
    // Loads the catalog from the default content directory on each call.
    return chat_module(std::make_shared<const Catalog>(Catalog::load(default_content_dir())));
}

Module chat_module(std::shared_ptr<const Catalog> catalog, std::function<std::chrono::sys_days()> today) {
    auto iv = std::make_shared<const Interview>(std::move(catalog), std::move(today));
    auto migrations = interview_migrations();
    // The module's migrations are the interview's, followed by the outbox queue's.
    migrations.push_back(outbox::queue_migration());  // the registration mail is queued
    return {"interview", std::move(migrations),
            [iv](http::Router& router, ServiceContext& ctx) { register_routes(router, ctx, iv); }};
}

tax::CaseSource interview_case_source() {
    return interview_case_source(std::make_shared<const Catalog>(Catalog::load(default_content_dir())));
}

tax::CaseSource interview_case_source(std::shared_ptr<const Catalog> catalog) {
    return [catalog](ServiceContext& ctx, const tax::CaseQuery& query) -> std::optional<tax::TracedCase> {
        // A query with a submit id is not served by this source.
        if (query.submitId) return std::nullopt;
        return ctx.db.read([&](store::Transaction& tx) -> std::optional<tax::TracedCase> {
            auto year = find_year(tx, query.userId, query.id, false);
            // No year, or a year the catalog has no content for, gives no case.
            const YearContent* content = year ? catalog->year(year->year) : nullptr;
            // A bot id names a legacy year, a year id a task-based one.
            if (content == nullptr || content->legacy != (query.kind == tax::YearKind::legacy))
                return std::nullopt;
            const Facts facts = year_facts(tx, *year);
            // The calculation of a bot chat links nowhere: its answers have no task screen to open.
            if (content->legacy) return tax::TracedCase{tax_case_from_facts(year->year, facts), {}};
            // The fact uses recorded while the case is built are matched to the answers that set
            // those facts, so each value of the case can be traced to its answer.
            std::vector<FactUse> uses;
            tax::TaxCase taxCase = tax_case_from_facts(year->year, facts, &uses);
            return tax::TracedCase{std::move(taxCase), answer_origins(uses, fact_answers(tx, year->id))};
        });
    };
}

}  // namespace qv::chat
