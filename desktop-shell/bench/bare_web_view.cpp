// Baseline for the start-up benchmark: the least a Qt web view program does to show one static page.
// Prints "page loaded" to the error stream when the page's load event has fired.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_bare_web_view <html file>\n");
        return 2;
    }
    QWebEngineView view;
    view.resize(1440, 900);
    QObject::connect(&view, &QWebEngineView::loadFinished,
                     [](bool ok) { std::fprintf(stderr, ok ? "page loaded\n" : "page failed\n"); });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
