#pragma once
// The control input of a demo server: commands read from stdin, one a line (trimmed), handed
// to `run` as they arrive; the end of the input quits the application (whoever drove the
// server has gone).

#include <QByteArray>
#include <QObject>

#include <functional>

namespace quotesim {

void ReadControlInput(QObject* parent, std::function<void(const QByteArray& line)> run);

} // namespace quotesim
