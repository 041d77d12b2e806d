// sync-sim: the demo cloud-sync server.
//
//   sync-sim [--port N] [--root DIR] [--md5 good|wrong|none] [--short]
//
// Listens on 127.0.0.1 (port 0, the default, picks a free one) and prints "port N" first.
// Uploads are stored below DIR (default: "sync-data" in the current folder) per company,
// software and user, and a download request gets the stored configuration back. --md5 wrong
// or none sends a download's digest wrong or not at all; --short announces 100 bytes more
// than a download carries. Prints "stored <company> <software> <user> <file> <size>" for
// every file stored.
#include "syncserver.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    QString root = "sync-data";
    syncsim::DigestMode digest = syncsim::DigestMode::Good;
    bool shortData = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = static_cast<quint16>(args[++i].toUInt());
        } else if (args[i] == "--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == "--md5" && i + 1 < args.size()) {
            const QString mode = args[++i];
            digest = mode == "wrong" ? syncsim::DigestMode::Wrong
                     : mode == "none" ? syncsim::DigestMode::None
                                      : syncsim::DigestMode::Good;
        } else if (args[i] == "--short") {
            shortData = true;
        } else {
            std::fprintf(stderr, "usage: sync-sim [--port N] [--root DIR] [--md5 good|wrong|none] [--short]\n");
            return 2;
        }
    }
    syncsim::Storage storage(root);
    syncsim::SyncServer server(storage, digest, shortData);
    if (!server.listen(port)) {
        std::fprintf(stderr, "sync-sim: cannot listen on port %u\n", port);
        return 1;
    }
    std::printf("port %u\n", server.port());
    std::fflush(stdout);
    return app.exec();
}
