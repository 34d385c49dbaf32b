/*
 * Sends a real drag-enter and drop to a shown DropReportingView. The callback must run once for a
 * file drop, with only the local paths in the order of the drop's URLs, and not at all for a drop
 * carrying only text.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include "main/shell_window.h"

namespace qv {
namespace {

TEST(DropReportingView, ReportsTheLocalPathsOfADropInOrder) {
    QStringList reported;
    int drops = 0;
    DropReportingView view(
        [&](const QStringList& paths) {
            reported = paths;
            ++drops;
        },
        nullptr);
    view.setAcceptDrops(true);  // as the window does with file drop on
    view.resize(400, 300);
    view.show();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/home/u/Lohnsteuer 2025.pdf"), QUrl("https://example.invalid/x.pdf"),
                   QUrl::fromLocalFile("/home/u/b.png")});
    // Qt hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_EQ(drops, 1);
    // The web URL in the middle is left out, and the space in the first local path is kept as it
    // is.
    EXPECT_EQ(reported, (QStringList{"/home/u/Lohnsteuer 2025.pdf", "/home/u/b.png"}));

    QMimeData text;
    text.setText("nur Text");
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &textEnter);
    QDropEvent textDrop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &textDrop);
    EXPECT_EQ(drops, 1) << "a drop without files is no file drop";
}

}  // namespace
}  // namespace qv
