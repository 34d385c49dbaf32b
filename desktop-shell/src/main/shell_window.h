// The one window: a web view over the whole client area that reports dropped files.
#pragma once

#include <QMainWindow>
#include <QWebEngineView>
#include <functional>

#include "core/app_config.h"

namespace qv {

class DropReportingView final : public QWebEngineView {
    Q_OBJECT
public:
    using OnDrop = std::function<void(const QStringList& paths)>;
    DropReportingView(OnDrop onDrop, QWidget* parent);

protected:
    void dropEvent(QDropEvent* event) override;

private:
    OnDrop onDrop_;
};

class ShellWindow final : public QMainWindow {
    Q_OBJECT
public:
    ShellWindow(const WindowSettings& settings, DropReportingView::OnDrop onDrop);
    QWebEngineView* view() const { return view_; }

private:
    DropReportingView* view_;
};

}  // namespace qv
