// Serves the asset table to the web view under the application's private origin.
#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace qv {

class AssetTable;

class AssetSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(const AssetTable& table, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const AssetTable& table_;
};

}  // namespace qv
