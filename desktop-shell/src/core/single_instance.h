// Makes sure one instance runs: a later start hands its link to the running one and ends.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

namespace qv {

class LinkListener;

class SingleInstance final {
public:
    enum class Role { First, Second };

    SingleInstance() = default;
    Q_DISABLE_COPY_MOVE(SingleInstance)

    // Connects to the instance listening under `identifier`. When one answers, this is a second start:
    // the link (or the empty link) goes to it and the caller ends with exit code 0. A second call with
    // another identifier throws std::logic_error.
    Role prepare(const QString& identifier, const QString& link);

    // Starts listening for later starts; only for the first instance and only after prepare().
    std::unique_ptr<LinkListener> startListener() const;

private:
    QString identifier_;
};

}  // namespace qv
