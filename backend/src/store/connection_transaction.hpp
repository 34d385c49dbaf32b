// The Transaction both drivers hand to callers: a thin view over one driver connection, which
// runs statements (`run`, filling rows when asked) and scripts (`script`).
#pragma once

#include "store/database.hpp"

namespace qv::store {

template <class Connection, Engine kEngine>
class ConnectionTransaction final : public Transaction {
public:
    explicit ConnectionTransaction(Connection& c) : c_(c) {}
    Engine engine() const override { return kEngine; }
    Rows query(std::string_view sql, const Params& params) override {
        written_.note(sql);
        Rows rows;
        c_.run(sql, params, &rows);
        return rows;
    }
    std::int64_t exec(std::string_view sql, const Params& params) override {
        written_.note(sql);
        return c_.run(sql, params, nullptr);
    }
    void exec_script(std::string_view sql) override {
        written_.note_everything();
        c_.script(sql);
    }
    const WrittenTables& written() const { return written_; }

private:
    Connection& c_;
    WrittenTables written_;
};

}  // namespace qv::store
