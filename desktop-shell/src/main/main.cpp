// Minimal shell entry: one window with a web view. The asset table, scheme and bridge grow from here.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle("Quorvanta");
    view.resize(1440, 900);
    view.load(QUrl(qEnvironmentVariable("QV_SHELL_URL", "http://127.0.0.1:4200/")));
    view.show();
    return app.exec();
}
