/*
 * Waits for stdin through the event loop and cuts what arrives into lines, calling run once for
 * each.
 */
#include "controlinput.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <memory>
#include <unistd.h>

namespace quotesim {

void ReadControlInput(QObject* parent, std::function<void(const QByteArray& line)> run)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, parent);
    // A read can end in mid-line; the remainder stays here, kept alive by the handler, until its
    // newline arrives.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(input, &QSocketNotifier::activated, input, [pending, run = std::move(run)] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending->append(buffer, n);
        for (qsizetype nl; (nl = pending->indexOf('\n')) >= 0; pending->remove(0, nl + 1))
            run(pending->left(nl).trimmed());
    });
}

} // namespace quotesim
