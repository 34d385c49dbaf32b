// The interview endpoints of task-based years (version 2), the answer checks and help texts:
//
//   GET    v2/years?include_variants=            GET v2/years/{yearId}      DELETE v2/years/{yearId}
//   POST   v2/years/{yearId}/abort
//   GET    v2/years/{yearId}/tasks/{taskId}/messages?coming_from=
//   POST   v2/years/{yearId}/tasks/{taskId}/messages/{messageId}/reply
//   PATCH  v2/years/{yearId}/tasks/{taskId}/messages/{messageId}
//   DELETE v2/years/{yearId}/tasks/{taskId}/messages/{messageId}
//   DELETE v2/years/{yearId}/tasks/{taskId}
//   POST   check, v2/years/{yearId}/tasks/{taskId}/check
//   GET    help/{helpId}, v2/years/{yearId}/tasks/{taskId}/help/{helpId}
//   GET    autocomplete?type=&query=             (lists of the interview content)
//
// and the bot chats of legacy years (version 1, see legacy.hpp):
//
//   GET    bots?scope=                           GET bots/{botId}
//   GET    messages?bot_id=&message_id=&limit_before=&limit_after=&count=&include=&user_id=
//   DELETE messages?bot_id=&user_id=             GET messages/search?bot_id=&query=&user_id=
//   POST   chat                                  (JSON {"message": the answer})
//   PATCH  messages/{id}?bot_id=&version=&response_id=    DELETE messages/{id}?bot_id=&version=&response_id=
//   PATCH  users/{uid}/bots/{botId}/state?status=&submit_id=
//   GET    users/{uid}/resend?bot_id=&version=   GET users/{uid}/extra?bot_id=
//   GET    years/{yearId}/tasks                  PATCH years/{yearId}/tasks/{taskId} (JSON {"action"})
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "chat/content.hpp"
#include "core/module.hpp"
#include "tax/tax_module.hpp"

namespace qv::chat {

// With the content of backend/content (see default_content_dir).
Module chat_module();
// With given content and, for tests, a fixed "today".
Module chat_module(std::shared_ptr<const Catalog> catalog,
                   std::function<std::chrono::sys_days()> today = nullptr);

// The tax case of a year (task-based or legacy) as the interview knows it, for the calculation endpoints.
tax::CaseSource interview_case_source();
tax::CaseSource interview_case_source(std::shared_ptr<const Catalog> catalog);

}  // namespace qv::chat
