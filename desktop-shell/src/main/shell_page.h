// The page of the main window: keeps the window on the application and sends "_blank" links outside.
#pragma once

#include <QWebEnginePage>
#include <functional>

namespace qv {

class ShellPage final : public QWebEnginePage {
    Q_OBJECT
public:
    using OpenExternally = std::function<void(const QUrl&)>;
    ShellPage(QWebEngineProfile* profile, OpenExternally openExternally, QObject* parent = nullptr);

signals:
    // A new document replaces the current one (not emitted for in-page history changes).
    void documentNavigationAccepted();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    OpenExternally openExternally_;
};

}  // namespace qv
