#include "chat/operations.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <list>
#include <map>
#include <set>

#include "chat/answers.hpp"
#include "chat/graph.hpp"
#include "chat/ids.hpp"
#include "chat/tax_facts.hpp"

namespace qv::chat {

namespace json = boost::json;
using Kind = InterviewError::Kind;

InterviewError not_found(Lang lang) {
    return {Kind::not_found,
            lang == Lang::en ? "Year or task not found." : "Jahr oder Aufgabe nicht gefunden."};
}

InterviewError out_of_sync(Lang lang) {
    return {Kind::conflict, lang == Lang::en ? "The chat has moved on. Please reload it."
                                             : "Der Chat ist nicht mehr aktuell. Bitte lade ihn neu."};
}

namespace {

// Longest display text taken over from the client; longer ones are replaced by the server's own.
constexpr std::size_t max_client_text = 1000;

InterviewError edit_elsewhere(Lang lang) {
    return {Kind::conflict, lang == Lang::en
                                ? "Finish or cancel the running edit first."
                                : "Schließe zuerst die laufende Bearbeitung ab oder brich sie ab."};
}
InterviewError bad_answer(std::string message) {
    return {Kind::bad_answer, std::move(message)};
}

double euros(std::int64_t cents) {
    return static_cast<double>(cents) / 100.0;
}

std::set<std::string> changed_facts(const Facts& before, const Facts& after) {
    std::set<std::string> changed;
    for (const auto& [k, v] : before)
        if (auto* now = after.if_contains(k); now == nullptr || *now != v) changed.insert(std::string(k));
    for (const auto& [k, v] : after)
        if (!before.contains(k)) changed.insert(std::string(k));
    return changed;
}

// The value of the client's answer message; 400 when there is none.
const json::value& response_value(const json::object& message, Lang lang) {
    const auto* response = message.if_contains("response");
    const auto* value =
        response && response->is_object() ? response->as_object().if_contains("value") : nullptr;
    if (value == nullptr)
        throw bad_answer(lang == Lang::en ? "The answer has no response value."
                                          : "Die Antwort enthält keinen Wert.");
    return *value;
}

// One operation on one year. It starts from the year row and reads only the task rows it needs: most
// requests change one task, and the others are read only when the year's summary (status, next task,
// revalidation) or another task's state may change with it. Messages of a task are read once, when
// first needed, and kept in memory with every change made to them since.
struct Op {
    YearSource& source;
    YearRow year;
    const YearContent* content = nullptr;
    std::list<TaskRow> tasks;  // the rows read so far; in the year's order once all are read
    bool all_read = false;
    std::chrono::sys_days today;
    Lang lang;
    bool may_register;
    std::int64_t now = now_ms();
    std::string registering_email;     // the address given, registered when the answer is written
    std::optional<YearChanges> saved;  // what the operation changed so far

    Op(YearStart start, YearSource& src, const Catalog& catalog, const OperationSettings& settings)
        : source(src),
          year(std::move(start.year)),
          today(settings.today),
          lang(settings.lang),
          may_register(settings.may_register),
          cached_facts(std::move(start.facts)) {
        std::optional<TaskRow> task_row = std::move(start.task);
        content = catalog.year(year.year);
        if (content == nullptr) throw not_found(lang);
        bool derived = cached_facts || year.facts;
        if (task_row && content->task(task_row->task_id)) remember(std::move(*task_row));
        if (!derived || !year.task_states || year.version != content->version) {
            // A row of an older build, or content changed since: derive what the year row keeps.
            read_all_tasks();
            derive_summary();
            summary_stale = true;
        }
    }

    // ---- reading ----

    TaskRow& task(const std::string& id) {
        if (content->task(id) != nullptr) {
            for (auto& t : tasks)
                if (t.task_id == id) return t;
            if (!all_read)
                if (auto row = source.task(id)) return remember(std::move(*row));
        }
        throw not_found(lang);
    }

    void read_all_tasks() {
        if (all_read) return;
        // Rows read before stay the same objects (splice keeps references to them valid).
        std::list<TaskRow> ordered;
        for (auto& row : source.tasks()) {
            auto known = std::find_if(tasks.begin(), tasks.end(),
                                      [&](const TaskRow& t) { return t.task_id == row.task_id; });
            if (known == tasks.end()) {
                remember(std::move(row));
                known = std::prev(tasks.end());
            }
            ordered.splice(ordered.end(), tasks, known);
        }
        ordered.splice(ordered.end(), tasks);
        tasks.splice(tasks.end(), ordered);
        all_read = true;
    }

    const Task& content_task(const TaskRow& t) const { return *content->task(t.task_id); }

    // ---- facts ----

    Facts facts_without(const std::string& task_id) {
        // Facts cached for all requests are copied once, here, not kept as this operation's own.
        Facts f = unread_facts || !cached_facts ? unread() : without_rows_read(*cached_facts);
        for (const auto& t : tasks)
            if (t.task_id != task_id)
                for (const auto& [k, v] : t.facts) f[k] = v;
        return f;
    }
    Facts all_facts() { return facts_without(""); }

    bool session_running() const { return !year.edit_task_id.empty(); }

    AnswerContext answer_context() const {
        return {content->year, today, content, lang,
                [this](const std::vector<std::int64_t>& ids) { return source.owns_documents(ids); }};
    }

    // ---- messages ----

    // Every message of the task (shown and replaced) as it stands now.
    std::vector<MessageRow>& task_messages(const std::string& task_id) {
        auto it = messages_read.find(task_id);
        if (it == messages_read.end()) {
            auto rows = source.messages(task_id);
            if (saved)  // changes made before the task's messages were read
                for (const auto& c : saved->messages)
                    if (c.concerns(task_id)) apply_change(c, rows);
            it = messages_read.emplace(task_id, std::move(rows)).first;
        }
        return it->second;
    }

    std::vector<MessageRow> shown(const std::string& task_id) {
        std::vector<MessageRow> out;
        for (const auto& m : task_messages(task_id))
            if (!m.replaced) out.push_back(m);
        return out;
    }

    std::optional<MessageRow> find_shown(const std::string& task_id, const std::string& message_id) {
        for (const auto& m : task_messages(task_id))
            if (!m.replaced && m.id == message_id) return m;
        return std::nullopt;
    }

    // The answers an edit replaced, in chat order.
    std::vector<MessageRow> replaced_answers(const std::string& task_id) {
        std::vector<MessageRow> out;
        for (const auto& m : task_messages(task_id))
            if (m.replaced && m.role == "user") out.push_back(m);
        return out;
    }

    void change_messages(MessageChange change) {
        for (auto& [task_id, rows] : messages_read)
            if (change.concerns(task_id)) apply_change(change, rows);
        changes().messages.push_back(std::move(change));
    }
    void cut(const std::string& task_id, std::int64_t from_seq, bool keep) {
        change_messages({MessageChange::Kind::cut, task_id, from_seq, keep, {}});
    }

    // The anonymous user registers: from now on the interview treats the account as registered.
    void note_registration(const std::string& email) {
        if (!may_register) return;
        registering_email = email;
        year.context_facts.erase("account.anonymous");
        unread().erase("account.anonymous");
    }

    // Tasks whose conditions read a changed fact must be re-run.
    void flag_dependents(const std::string& origin, const std::set<std::string>& changed) {
        auto reads_changed = [&](const Task& ct) {
            return std::any_of(ct.reads.begin(), ct.reads.end(),
                               [&](const std::string& f) { return changed.count(f) > 0; });
        };
        if (std::none_of(content->tasks.begin(), content->tasks.end(),
                         [&](const Task& ct) { return ct.id != origin && reads_changed(ct); }))
            return;
        read_all_tasks();
        for (auto& u : tasks) {
            if (u.task_id == origin || (u.status != "done" && u.status != "editing")) continue;
            const Task* ct = content->task(u.task_id);
            if (ct == nullptr || !reads_changed(*ct)) continue;
            if (session_running() && !u.snapshot) u.snapshot = u.to_snapshot();
            u.needs_revalidation = true;
            u.revalidation_origin = origin;
            u.dirty = true;
        }
    }

    // An edit session ends when no task replays any more and none waits for revalidation.
    void settle_session() {
        if (!session_running()) return;
        read_all_tasks();
        for (const auto& t : tasks)
            if (!t.edit_start_id.empty() || t.needs_revalidation) return;
        change_messages({MessageChange::Kind::commit_session, {}, 0, false, {}});
        for (auto& t : tasks)
            if (t.snapshot) {
                t.snapshot.reset();
                t.dirty = true;
            }
        year.edit_task_id.clear();
    }

    // ---- the year's summary, from the states of all its tasks ----

    std::vector<TaskState> all_task_states() const {
        std::vector<TaskState> states;
        if (all_read) {
            for (const auto& t : tasks) states.push_back(state_of(t));
            return states;
        }
        states = *year.task_states;  // rows not read stay as stored (all are read where none is stored)
        for (auto& s : states)
            for (const auto& t : tasks)
                if (t.task_id == s.task_id) s = state_of(t);
        return states;
    }

    std::string derived_status(const std::vector<TaskState>& states) const {
        bool all_open = true, required_done = true;
        for (const auto& t : states) {
            const Task* ct = content->task(t.task_id);
            if (ct == nullptr) continue;
            if (t.status == "unsupported") return "unsupported";
            if (t.status != "open" || t.started) all_open = false;
            if (ct->priority == "required" && t.status != "done") required_done = false;
            if (t.needs_revalidation || t.replaying) required_done = false;
        }
        if (all_open) return "open";
        return required_done ? "ready" : "editing";
    }

    std::string derived_next_task_id(const std::vector<TaskState>& states) const {
        for (const auto& t : states)
            if (t.needs_revalidation && content->task(t.task_id)) return t.task_id;
        for (std::string_view priority : {"required", "recommended", "optional"})
            for (const auto& t : states) {
                const Task* ct = content->task(t.task_id);
                if (ct && ct->priority == priority && t.status != "done" && t.status != "unsupported")
                    return t.task_id;
            }
        return {};
    }

    void derive_summary() {
        auto states = all_task_states();
        year.task_states = states;
        year.status = derived_status(states);
        year.next_task_id = derived_next_task_id(states);
        year.revalidation_origin.clear();
        for (const auto& t : states)
            if (t.needs_revalidation && !t.revalidation_origin.empty()) {
                year.revalidation_origin = t.revalidation_origin;
                break;
            }
    }

    // ---- writing ----

    // The changes recorded so far; save() adds the rows.
    YearChanges& changes() {
        if (!saved) saved.emplace();
        return *saved;
    }

    // `merged`: every fact of the year as it stands, when the caller has them at hand.
    void save(std::optional<Facts> merged = std::nullopt) {
        settle_session();
        bool summary_moved = summary_stale;
        for (const auto& t : tasks)
            if (read_as.at(t.task_id).state != state_of(t)) summary_moved = true;
        if (summary_moved) derive_summary();
        auto facts = merged ? std::move(*merged) : all_facts();
        if (summary_stale || tax_case_moved()) year.refund_cents = refund_cents(year.year, facts);
        year.facts = text_of(facts);
        year.version = content->version;  // the summary now fits this content
        year.changed_ms = now;
        auto& out = changes();
        for (auto& t : tasks)
            if (t.dirty) {
                out.tasks.push_back(t);
                t.dirty = false;
            }
        out.year = year;
        out.facts = std::move(facts);
        out.registering_email = registering_email;
        out.legacy = content->legacy;
    }

    // Whether the refund may have changed: a fact belongs to one task, so only the rows read can
    // have changed the case, and the context only by a registration.
    bool tax_case_moved() const {
        if (!registering_email.empty()) return true;
        return std::any_of(tasks.begin(), tasks.end(), [&](const TaskRow& t) {
            return changes_tax_case(read_as.at(t.task_id).facts, t.facts);
        });
    }

    // ---- JSON of the records ----

    json::object year_metadata() const {
        json::object m{{"readyForSubmission", year.status == "ready"}};
        if (!year.active_task_id.empty()) m["activeTaskId"] = year.active_task_id;
        if (!year.next_task_id.empty()) m["nextTaskId"] = year.next_task_id;
        if (!year.revalidation_origin.empty()) m["revalidationOrigin"] = year.revalidation_origin;
        return m;
    }

    json::object task_metadata(const TaskRow& t) const {
        json::object m = year_metadata();
        const Task& ct = content_task(t);
        if (ct.priority == "required") m["mandatoryReason"] = ct.mandatory_reason.in(lang);
        if (t.needs_revalidation) m["revalidationOrigin"] = t.revalidation_origin;
        return m;
    }

    json::object task_json(const TaskState& t) const {
        json::object o = content->task(t.task_id)->listed[lang == Lang::en];
        o["status"] = t.status;
        o["needsRevalidation"] = t.needs_revalidation;
        o["inEditMode"] = t.replaying && !t.needs_revalidation;
        return o;
    }

    json::array tasks_json() {
        json::array out;
        for (const auto& t : all_task_states())
            if (content->task(t.task_id)) out.push_back(task_json(t));
        return out;
    }

    json::object year_json() {
        int done = 0, total = 0;
        json::array task_list;
        for (const auto& t : all_task_states())
            if (content->task(t.task_id)) {
                ++total;
                done += t.status == "done" ? 1 : 0;
                task_list.push_back(task_json(t));
            }
        auto o = year_record_json(year, *content, lang, done, total);
        o["metadata"] = year_metadata();
        o["tasks"] = std::move(task_list);
        return o;
    }

    json::object messages_response(const TaskRow& t) const {
        json::object o{
            {"refund", euros(year.refund_cents)}, {"progress", t.progress}, {"metadata", task_metadata(t)}};
        if (!t.edit_start_id.empty()) o["editingStartId"] = t.edit_start_id;
        return o;
    }

private:
    std::shared_ptr<const Facts> cached_facts;  // the year's facts as the caller knew them, if current
    std::optional<Facts> unread_facts;          // see unread()

    // The year's facts without those of the task rows read (each fact belongs to one task); taken
    // from the year row only when first needed.
    Facts& unread() {
        if (!unread_facts)
            unread_facts = without_rows_read(cached_facts ? *cached_facts
                                             : year.facts ? parse_facts(*year.facts)
                                                          : year.context_facts);
        return *unread_facts;
    }
    Facts without_rows_read(Facts facts) const {
        for (const auto& t : tasks)
            for (const auto& [k, v] : read_as.at(t.task_id).facts) facts.erase(k);
        return facts;
    }
    struct ReadAs {
        TaskState state;
        Facts facts;
    };
    std::map<std::string, ReadAs> read_as;  // each row read, as it was read
    bool summary_stale = false;             // the stored summary was derived anew: write it
    std::map<std::string, std::vector<MessageRow>> messages_read;  // by task, with the changes since

    TaskRow& remember(TaskRow row) {
        if (unread_facts)
            for (const auto& [k, v] : row.facts) unread_facts->erase(k);
        read_as.emplace(row.task_id, ReadAs{state_of(row), row.facts});
        tasks.push_back(std::move(row));
        return tasks.back();
    }
};

// Walks one task of an operation, writing every message it shows.
struct Runner {
    Op& op;
    TaskRow& t;
    const Task& task;
    json::array out;
    std::map<std::string, MessageRow> pool;  // earlier answers an edit may reuse, by node
    std::string first_id;
    std::string last_bot_id;
    std::optional<Facts> merged;        // see facts()
    std::vector<MessageRow> unwritten;  // shown, not yet handed to the store (see write_messages)

    Runner(Op& o, TaskRow& row) : op(o), t(row), task(o.content_task(row)) {}

    // The year's facts as the task's conditions see them; merged once, then kept up to date by record.
    const Facts& facts() {
        if (!merged) {
            merged = op.facts_without(t.task_id);
            for (const auto& [k, v] : t.facts) (*merged)[k] = v;
        }
        return *merged;
    }

    void forget_answers() {
        t.facts = {};
        t.answered = 0;
        merged.reset();
    }

    AnswerContext answer_context() const { return op.answer_context(); }

    void load_pool() {
        pool.clear();
        for (auto& m : op.replaced_answers(t.task_id)) pool[m.node_id] = std::move(m);
    }

    void write(MessageRow m, const json::object* body = nullptr) {
        m.seq = t.next_seq++;
        m.id = message_id(m.seq);
        m.created_ms = op.now;
        m.in_edit = t.snapshot.has_value();
        if (first_id.empty()) first_id = m.id;
        out.push_back(message_json(m, task, op.lang, body));
        unwritten.push_back(std::move(m));
        t.dirty = true;
    }

    // The messages of a walk go to the store together, in one statement, before anything after them.
    void write_messages() {
        if (unwritten.empty()) return;
        op.change_messages({MessageChange::Kind::insert, t.task_id, 0, false, std::move(unwritten)});
        unwritten.clear();
    }

    void bot(const BotPart& part) {
        MessageRow m;
        m.role = "bot";
        m.node_id = part.node->id;
        m.part = part.part;
        write(std::move(m));
        last_bot_id = unwritten.back().id;
    }

    // `question_id`: the message that asked; a legacy answer names it as its response id.
    void answer(const Node& q, const AcceptedAnswer& a, const json::object& client_message,
                const std::string& question_id) {
        json::object content{{"type", q.request_type}};
        std::string text = a.text;
        if (const auto* cm = client_message.if_contains("message"); cm && cm->is_object())
            if (const auto* ct = cm->as_object().if_contains("text");
                ct && ct->is_string() && !ct->as_string().empty() &&
                ct->as_string().size() <= max_client_text)
                text = ct->as_string();
        content["text"] = text;
        for (const auto& [k, v] : a.content) content[k] = v;
        json::object response{{"value", a.value}};
        if (op.content->legacy) response["id"] = question_id;
        json::object body{{"message", std::move(content)}, {"response", std::move(response)}};
        MessageRow m;
        m.role = "user";
        m.node_id = q.id;
        m.body = json::serialize(body);
        m.facts = a.facts;
        record(m);
        write(std::move(m), &body);
    }

    // The message of the action that registers an anonymous account with the address it gave.
    static bool registers(const BotPart& part) {
        const Node& n = *part.node;
        if (n.kind != NodeKind::action || part.part != part_count(n) - 1) return false;
        return std::any_of(n.actions.begin(), n.actions.end(), [](const json::value& a) {
            const auto* type = a.is_object() ? a.as_object().if_contains("type") : nullptr;
            return type && *type == "client-register";
        });
    }

    void record(const MessageRow& m) {
        for (const auto& [k, v] : m.facts) {
            t.facts[k] = v;
            if (merged) (*merged)[k] = v;
        }
        ++t.answered;
    }

    // Shows `from` and what follows until a question without a reusable earlier answer, or an end.
    const Node* run(const Node* from, bool reuse) {
        if (reuse) load_pool();
        const Node* node = from;
        while (true) {
            if (node == nullptr) throw ContentError("task " + task.id + ": no way on");
            auto w = walk(task, *node, facts());
            for (const auto& part : w.messages) {
                bot(part);
                if (registers(part)) {
                    const auto& f = facts();
                    auto* anonymous = f.if_contains("account.anonymous");
                    auto* email = f.if_contains("account.email");
                    if (anonymous && *anonymous == true && email && email->is_string()) {
                        op.note_registration(std::string(email->as_string()));
                        merged.reset();  // without the anonymous flag from now on
                    }
                }
            }
            const Node* stop = w.stop;
            if (stop->kind == NodeKind::question && reuse) {
                if (auto it = pool.find(stop->id); it != pool.end()) {
                    auto body = json::parse(it->second.body).as_object();
                    auto verdict = check_answer(*stop, body.at("response").at("value"), answer_context());
                    if (auto* accepted = std::get_if<AcceptedAnswer>(&verdict)) {
                        MessageRow copy;
                        copy.role = "user";
                        copy.node_id = stop->id;
                        if (op.content->legacy) body["response"].as_object()["id"] = last_bot_id;
                        copy.body = op.content->legacy ? json::serialize(body) : it->second.body;
                        copy.facts = accepted->facts;
                        record(copy);
                        write(std::move(copy), &body);
                        pool.erase(it);
                        node = follow(task, *stop, facts());
                        continue;
                    }
                }
            }
            return stop;
        }
    }

    // Where the task stands after a run that stopped at `stop`.
    void settle(const Node* stop) {
        write_messages();
        t.open_node_id = stop->id;
        if (is_end(*stop)) {
            t.open_message_id.clear();
            t.status = stop->kind == NodeKind::final_task ? "done" : "unsupported";
        } else {
            t.open_message_id = last_bot_id;
            t.status = t.answered > 0 ? "editing" : "open";
        }
        t.progress = task_progress(t.answered, stop);
        t.dirty = true;
        if (!t.edit_start_id.empty() && (is_end(*stop) || stop->id == t.edit_end_node)) {
            // The replay caught up with where the task stood before: the edit of this task is over.
            t.edit_start_id.clear();
            t.edit_end_node.clear();
            t.needs_revalidation = false;
            t.revalidation_origin.clear();
            if (!t.snapshot)
                op.change_messages({MessageChange::Kind::delete_replaced, t.task_id, 0, false, {}});
        }
        if (stop->kind == NodeKind::final_task) {
            auto changed = changed_facts(t.settled_facts, t.facts);
            t.settled_facts = t.facts;
            op.flag_dependents(t.task_id, changed);
        }
    }

    // Facts and answer count from the answers still shown before `seq`.
    void recount_before(std::int64_t seq) {
        forget_answers();
        for (const auto& m : op.shown(t.task_id))
            if (m.seq < seq && m.role == "user") record(m);
    }
};

AcceptedAnswer judge(const Node& q, const json::object& message, const Op& op) {
    auto verdict = check_answer(q, response_value(message, op.lang), op.answer_context());
    if (auto* refusal = std::get_if<LocalText>(&verdict)) throw bad_answer(refusal->in(op.lang));
    return std::get<AcceptedAnswer>(std::move(verdict));
}

// Re-runs a task that needs revalidation from its start, reusing every answer that still fits.
void rerun(Op& op, TaskRow& t) {
    Runner runner(op, t);
    std::string end_node = t.status == "editing" ? t.open_node_id : std::string();
    op.cut(t.task_id, 0, true);
    runner.forget_answers();
    t.edit_end_node = end_node;
    t.edit_start_id = "replaying";
    const Node* stop = runner.run(runner.task.node(runner.task.start), true);
    t.edit_start_id = runner.first_id;
    runner.settle(stop);
}

// Answers the open question of `task_id` in `op`; the answer's messages and the task's new state.
json::object answer_open_question(Op& op, const std::string& task_id, const std::string& message_id,
                                  const json::object& message) {
    TaskRow& t = op.task(task_id);
    if (t.open_message_id.empty() || t.open_message_id != message_id) throw out_of_sync(op.lang);
    Runner runner(op, t);
    const Node* question = runner.task.node(t.open_node_id);
    if (question == nullptr || question->kind != NodeKind::question) throw out_of_sync(op.lang);
    auto accepted = judge(*question, message, op);
    runner.answer(*question, accepted, message, message_id);
    runner.settle(runner.run(follow(runner.task, *question, runner.facts()), !t.edit_start_id.empty()));
    op.year.active_task_id = t.task_id;
    op.save(std::move(runner.merged));  // the walk's view of the facts is the whole year's by now
    auto out = op.messages_response(t);
    out["messages"] = std::move(runner.out);
    return out;
}

// Starts `task_id` of `op` over: its messages go, its facts and answers with them.
json::object restart_in(Op& op, const std::string& task_id) {
    TaskRow& t = op.task(task_id);
    if (t.snapshot)
        op.cut(task_id, 0, true);
    else
        op.change_messages({MessageChange::Kind::delete_task, task_id, 0, false, {}});
    auto changed = changed_facts(t.settled_facts, Facts{});
    for (const auto& [k, v] : t.facts) changed.insert(std::string(k));
    t.facts = {};
    t.settled_facts = {};
    t.answered = 0;
    t.needs_revalidation = false;
    t.revalidation_origin.clear();
    t.edit_start_id.clear();
    t.edit_end_node.clear();
    Runner runner(op, t);
    runner.settle(runner.run(runner.task.node(runner.task.start), false));
    op.flag_dependents(t.task_id, changed);
    op.save();
    auto out = op.messages_response(t);
    out["messages"] = std::move(runner.out);
    out["year"] = op.year_json();
    return out;
}

// The shown messages of a task; starts it, or re-runs it when it needs revalidation.
json::object task_messages(Op& op, const std::string& task_id) {
    TaskRow& t = op.task(task_id);
    const Task& task = op.content_task(t);
    bool started = !t.open_node_id.empty();  // every walk leaves the node it stopped at
    bool stale = t.needs_revalidation && t.edit_start_id.empty();
    if (!started || stale) {
        if (!started) {
            Runner runner(op, t);
            runner.settle(runner.run(task.node(task.start), false));
        } else {
            rerun(op, t);
        }
        op.save();
    }
    json::array list;
    for (const auto& m : op.shown(task_id)) list.push_back(message_json(m, task, op.lang));
    auto out = op.messages_response(t);
    out["messages"] = std::move(list);
    return out;
}

// The answer `message_id` of the task, when an edit may take it back: it is shown, and lies in the edit
// area of a running edit session.
MessageRow answer_to_take_back(Op& op, TaskRow& t, const std::string& message_id) {
    auto old = op.find_shown(t.task_id, message_id);
    if (!old || old->role != "user") throw out_of_sync(op.lang);
    if (op.session_running() && !t.snapshot) throw edit_elsewhere(op.lang);
    if (!t.edit_start_id.empty()) {
        auto start = op.find_shown(t.task_id, t.edit_start_id);
        if (!start || old->seq < start->seq) throw edit_elsewhere(op.lang);
    }
    return *old;
}

// Takes an earlier answer back inside an edit session: the task ends at its question again, and the
// answers after it are kept for the replay. Returns the id of the question's message.
std::string take_back(Op& op, TaskRow& t, Runner& runner, const MessageRow& old) {
    if (!op.session_running()) {
        op.year.edit_task_id = t.task_id;
        t.snapshot = t.to_snapshot();
    }
    std::string before, question_id;
    for (const auto& m : op.shown(t.task_id))
        if (m.seq < old.seq) {
            before = m.id;
            if (m.role == "bot") question_id = m.id;
        }
    if (t.edit_start_id.empty()) {
        // The edit area starts at the question whose answer changes.
        t.edit_start_id = before.empty() ? old.id : before;
        const Node* open = runner.task.node(t.open_node_id);
        t.edit_end_node = open && !is_end(*open) ? t.open_node_id : std::string();
    }
    op.cut(t.task_id, old.seq, true);
    runner.recount_before(old.seq);
    return question_id;
}

json::object edit_answer(Op& op, const std::string& task_id, const std::string& message_id,
                         const json::object& message) {
    TaskRow& t = op.task(task_id);
    auto old = answer_to_take_back(op, t, message_id);
    Runner runner(op, t);
    const Node* question = runner.task.node(old.node_id);
    if (question == nullptr || question->kind != NodeKind::question) throw out_of_sync(op.lang);
    auto accepted = judge(*question, message, op);
    auto question_id = take_back(op, t, runner, old);
    runner.answer(*question, accepted, message, question_id);
    runner.settle(runner.run(follow(runner.task, *question, runner.facts()), true));
    op.year.active_task_id = t.task_id;
    op.save();
    auto out = op.messages_response(t);
    out["messages"] = std::move(runner.out);
    return out;
}

// Opens an earlier answer for a new one: its question is the open question again, and answering it
// replays the rest of the chat, reusing the answers that still fit.
json::object reopen_answer(Op& op, const std::string& task_id, const std::string& message_id) {
    TaskRow& t = op.task(task_id);
    auto old = answer_to_take_back(op, t, message_id);
    Runner runner(op, t);
    const Node* question = runner.task.node(old.node_id);
    if (question == nullptr || question->kind != NodeKind::question) throw out_of_sync(op.lang);
    t.open_message_id = take_back(op, t, runner, old);
    t.open_node_id = old.node_id;
    t.status = "editing";
    t.progress = task_progress(t.answered, question);
    t.dirty = true;
    op.year.active_task_id = t.task_id;
    op.save();
    return op.messages_response(t);
}

json::object delete_answer_in(Op& op, const std::string& task_id, const std::string& message_id) {
    TaskRow& t = op.task(task_id);
    auto answer = op.find_shown(task_id, message_id);
    if (answer) {
        if (answer->role != "user")
            throw bad_answer(op.lang == Lang::en ? "Only answers can be deleted."
                                                 : "Nur Antworten können gelöscht werden.");
        if (!t.edit_start_id.empty()) {
            auto start = op.find_shown(task_id, t.edit_start_id);
            if (!start || answer->seq < start->seq) throw edit_elsewhere(op.lang);
        }
        std::string question_id;
        for (const auto& m : op.shown(task_id))
            if (m.seq < answer->seq && m.role == "bot") question_id = m.id;
        Runner runner(op, t);
        op.cut(task_id, answer->seq, t.snapshot.has_value());
        runner.recount_before(answer->seq);
        t.open_message_id = question_id;
        t.open_node_id = answer->node_id;
        t.status = "editing";
        t.progress = task_progress(t.answered, runner.task.node(answer->node_id));
        t.dirty = true;
        op.year.active_task_id = t.task_id;
        op.save();
    }
    return op.messages_response(t);
}

json::object restart_year_in(Op& op) {
    op.change_messages({MessageChange::Kind::delete_year, {}, 0, false, {}});
    op.read_all_tasks();
    for (auto& t : op.tasks) {
        TaskRow fresh;
        fresh.task_id = t.task_id;
        fresh.next_seq = t.next_seq;
        fresh.dirty = true;
        t = std::move(fresh);
    }
    op.year.edit_task_id.clear();
    op.year.active_task_id.clear();
    op.save();
    return {{"tasks", op.tasks_json()},
            {"refund", euros(op.year.refund_cents)},
            {"version", op.year.version},
            {"metadata", op.year_metadata()},
            {"status", op.year.status}};
}

json::object abort_edit_in(Op& op) {
    if (op.session_running()) {
        op.read_all_tasks();
        for (auto& t : op.tasks)
            if (t.snapshot) {
                op.change_messages({MessageChange::Kind::roll_back, t.task_id, 0, false, {}});
                t.restore(*t.snapshot);
            }
        op.year.edit_task_id.clear();
    }
    op.save();
    return {{"year", op.year_json()}};
}

}  // namespace

void apply_change(const MessageChange& c, std::vector<MessageRow>& messages) {
    using Kind = MessageChange::Kind;
    const auto drop = [&](auto&& pred) { std::erase_if(messages, pred); };
    switch (c.kind) {
        case Kind::insert:
            for (auto m : c.rows) {
                m.replaced = false;
                messages.push_back(std::move(m));
            }
            break;
        case Kind::cut:
            drop([&](const MessageRow& m) {
                return !m.replaced && m.seq >= c.from_seq && (m.in_edit || !c.keep);
            });
            if (c.keep)
                for (auto& m : messages)
                    if (m.seq >= c.from_seq) m.replaced = true;
            break;
        case Kind::delete_task:
        case Kind::delete_year:
            messages.clear();
            break;
        case Kind::delete_replaced:
            drop([](const MessageRow& m) { return m.replaced; });
            break;
        case Kind::commit_session:
            drop([](const MessageRow& m) { return m.replaced; });
            for (auto& m : messages) m.in_edit = false;
            break;
        case Kind::roll_back:
            drop([](const MessageRow& m) { return m.in_edit; });
            for (auto& m : messages) m.replaced = false;
            break;
    }
}

json::object year_record_json(const YearRow& y, const YearContent& content, Lang lang, int done, int total) {
    std::string title = content.title.in(lang);
    if (y.variant) title += lang == Lang::en ? " (test)" : " (Test)";
    return json::object{{"id", y.id},
                        {"year", y.year},
                        {"title", title},
                        {"status", y.status},
                        {"legacy", content.legacy},
                        {"scope", y.scope},
                        {"version", y.version},
                        {"refund", euros(y.refund_cents)},
                        {"progress", json::object{{"finished", done}, {"total", total}}},
                        {"vastDocumentsStatus", "none"}};
}

struct YearOperation::State {
    Op op;
};

YearOperation::YearOperation(YearStart start, YearSource& source, const Catalog& catalog,
                             OperationSettings settings)
    : state_(std::make_unique<State>(State{Op(std::move(start), source, catalog, settings)})) {}
YearOperation::~YearOperation() = default;

const YearRow& YearOperation::year() const {
    return state_->op.year;
}
json::object YearOperation::year_json() {
    return state_->op.year_json();
}
json::object YearOperation::messages(const std::string& task_id) {
    return task_messages(state_->op, task_id);
}
json::object YearOperation::answer(const std::string& task_id, const std::string& message_id,
                                   const json::object& message) {
    return answer_open_question(state_->op, task_id, message_id, message);
}
json::object YearOperation::edit(const std::string& task_id, const std::string& message_id,
                                 const json::object& message) {
    return edit_answer(state_->op, task_id, message_id, message);
}
json::object YearOperation::reopen(const std::string& task_id, const std::string& message_id) {
    return reopen_answer(state_->op, task_id, message_id);
}
json::object YearOperation::delete_answer(const std::string& task_id, const std::string& message_id) {
    return delete_answer_in(state_->op, task_id, message_id);
}
json::object YearOperation::restart_task(const std::string& task_id) {
    return restart_in(state_->op, task_id);
}
json::object YearOperation::restart_year() {
    return restart_year_in(state_->op);
}
json::object YearOperation::abort_edit() {
    return abort_edit_in(state_->op);
}
std::optional<YearChanges> YearOperation::changes() && {
    return std::move(state_->op.saved);
}

}  // namespace qv::chat
