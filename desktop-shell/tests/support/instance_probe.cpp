// Runs the shell's single-instance logic without a window: as a second start it hands its link over and
// exits 0; as the first it prints "listening", then one JSON array line per received link, until stdin
// closes.
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <cstdio>

#include "core/link_listener.h"
#include "core/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qv_instance_probe <identifier> [link]\n");
        return 2;
    }
    qv::SingleInstance instance;
    if (instance.prepare(args.at(1), args.size() > 2 ? args.at(2) : QString()) ==
        qv::SingleInstance::Role::Second) {
        return 0;
    }
    const auto listener = instance.startListener();
    if (!listener) return 3;
    QObject::connect(listener.get(), &qv::LinkListener::linkReceived, &app, [](const QString& link) {
        std::printf("%s\n", QJsonDocument(QJsonArray{link}).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
