#include "main/shell_page.h"

#include <QLoggingCategory>

namespace qv {

Q_LOGGING_CATEGORY(lcPage, "qv.page")
// The page's console: warnings and errors by default; QT_LOGGING_RULES="qv.console.debug=true" shows all.
Q_LOGGING_CATEGORY(lcConsole, "qv.console", QtWarningMsg)

namespace {

bool isExternalLink(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

// Stands in for the window a "_blank" link asks for: it takes the link's address, hands it on and goes away
// without loading anything.
class LinkCatcher final : public QWebEnginePage {
public:
    LinkCatcher(QWebEngineProfile* profile, ShellPage::OpenExternally openExternally, QObject* parent)
        : QWebEnginePage(profile, parent), openExternally_(std::move(openExternally)) {
        // An adopted window may commit its first address without asking; the address change catches that.
        connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            if (!url.isEmpty()) take(url);
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame) take(url);
        return false;
    }

private:
    void take(const QUrl& url) {
        if (handled_) return;
        handled_ = true;
        if (isExternalLink(url)) {
            openExternally_(url);
        } else {
            qCDebug(lcPage) << "ignored a new-window request for a" << url.scheme() << "link";
        }
        deleteLater();
    }

    ShellPage::OpenExternally openExternally_;
    bool handled_ = false;
};

}  // namespace

ShellPage::ShellPage(QWebEngineProfile* profile, OpenExternally openExternally, QObject* parent)
    : QWebEnginePage(profile, parent), openExternally_(std::move(openExternally)) {}

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // A file dropped outside a drop target must not replace the application.
    if (isMainFrame && url.isLocalFile()) return false;
    const bool accepted = QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    if (accepted && isMainFrame) emit documentNavigationAccepted();
    return accepted;
}

void ShellPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                         int line, const QString& source) {
    const QString where = QUrl(source).path() + QLatin1Char(':') + QString::number(line);
    switch (level) {
        case InfoMessageLevel:
            qCDebug(lcConsole).noquote() << message << where;
            break;
        case WarningMessageLevel:
            qCWarning(lcConsole).noquote() << message << where;
            break;
        case ErrorMessageLevel:
            qCCritical(lcConsole).noquote() << message << where;
            break;
    }
}

QWebEnginePage* ShellPage::createWindow(WebWindowType) {
    return new LinkCatcher(profile(), openExternally_, this);
}

}  // namespace qv
