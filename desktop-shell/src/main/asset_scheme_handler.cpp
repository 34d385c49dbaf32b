/*
 * Answers each web-view request for the private scheme with the asset stored under the request's
 * decoded path, or fails the job.
 */
#include "main/asset_scheme_handler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <iostream>

#include "core/asset_table.h"

namespace qv {

AssetSchemeHandler::AssetSchemeHandler(const AssetTable& table, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), table_(table) {}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString path = job->requestUrl().path(QUrl::FullyDecoded);
    try {
        auto result = table_.lookup(path, std::cerr);
        // A lookup that returns error text is reported as not found; a thrown AssetTableError is
        // reported as a failed request.
        if (const QString* error = std::get_if<QString>(&result)) {
            std::cerr << error->toStdString() << "\n";
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        Asset& asset = std::get<Asset>(result);
        // Parented to the job, so the buffer is deleted with it.
        auto* body = new QBuffer(job);
        body->setData(std::move(asset.body));
        body->open(QIODevice::ReadOnly);
        job->reply(asset.contentType, body);
    } catch (const AssetTableError& e) {
        std::cerr << e.what() << "\n";
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
    }
}

}  // namespace qv
