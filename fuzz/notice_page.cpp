// The notice page the quote server sends: its text (UTF-16) turned into the system code page
// (Big5 or GB as the first byte picks) and written whole to Quote/Config/Msg.html as the main
// frame writes it, then read back for the notice window.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>

#include <cstdlib>
#include <cstring>

TESSEL_FUZZ_TARGET(notice_page)
{
    fuzz::setUp();
    fuzz::Input in(data, size);
    const unsigned codePage = in.take<std::uint8_t>() % 2 == 0 ? 950 : 936;
    const std::string_view bytes = in.rest();
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
    const std::string narrow = platform::toNarrow(text, codePage);
    const QString path = QString::fromStdString(fuzz::scratch()) + QStringLiteral("Msg.html");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(narrow.data(), qint64(narrow.size()));
    if (!file.commit())
        std::abort();
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.readAll().size() != qsizetype(narrow.size()))
        std::abort();
    // The notice window shows the page in the code page it was written in.
    (void)platform::toWide(narrow, codePage);
    return 0;
}
