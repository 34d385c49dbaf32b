// Secrets the page must not keep in web storage (the OAuth record), kept in the system's credential store.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace qv {

class TokenStore final : public QObject {
    Q_OBJECT
public:
    // Entries are filed under `service` (the application identifier) and a key per record.
    explicit TokenStore(QString service, QObject* parent = nullptr);

    // Each reports an empty error text on success. A missing entry loads as no value, not as an error.
    void store(const QString& key, const QString& value, std::function<void(const QString& error)> done);
    void load(const QString& key,
              std::function<void(const std::optional<QString>& value, const QString& error)> done);
    void remove(const QString& key, std::function<void(const QString& error)> done);

private:
    QString service_;
};

}  // namespace qv
