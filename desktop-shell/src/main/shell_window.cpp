/*
 * Builds the main window around a web view that covers the client area. On a drop, the view first
 * passes any local file paths to a callback and then lets the web view handle the drop as usual.
 * The window's size, title and title-bar buttons come from the window settings.
 */
#include "main/shell_window.h"

#include <QDropEvent>
#include <QMimeData>

namespace qv {

DropReportingView::DropReportingView(OnDrop onDrop, QWidget* parent)
    : QWebEngineView(parent), onDrop_(std::move(onDrop)) {}

void DropReportingView::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Links that are not local files are skipped, so a drop of web links alone gives an empty list
    // and no callback.
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) paths.append(url.toLocalFile());
        }
    }
    // The shell's event goes first: the page's own drop handling may end its drag state.
    if (!paths.isEmpty()) onDrop_(paths);
    QWebEngineView::dropEvent(event);
}

ShellWindow::ShellWindow(const WindowSettings& settings, DropReportingView::OnDrop onDrop)
    : view_(new DropReportingView(std::move(onDrop), this)) {
    setObjectName(settings.label);
    setWindowTitle(settings.title);
    resize(qRound(settings.width), qRound(settings.height));
    setCentralWidget(view_);
    view_->setAcceptDrops(settings.fileDropEnabled);
    // Starting from the current flags means only the five hints set below change.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, settings.alwaysOnTop);
    flags.setFlag(Qt::FramelessWindowHint, !settings.decorated);
    flags.setFlag(Qt::WindowMaximizeButtonHint, settings.maximizable);
    flags.setFlag(Qt::WindowMinimizeButtonHint, settings.minimizable);
    flags.setFlag(Qt::WindowCloseButtonHint, settings.closable);
    setWindowFlags(flags);
}

}  // namespace qv
