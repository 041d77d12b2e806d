#include "tessel/research/research_dictionary.h"

#include <QFile>

#include <algorithm>

namespace tessel::research {

namespace {

// The next line of `text` from `pos`; pos moves past its end (CR, LF or CR LF).
std::u16string_view nextLine(std::u16string_view text, size_t& pos)
{
    const size_t start = pos;
    size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    pos = end;
    if (pos < text.size() && text[pos] == u'\r')
        ++pos;
    if (pos < text.size() && text[pos] == u'\n')
        ++pos;
    return text.substr(start, end - start);
}

} // namespace

void ResearchDictionary::LoadDictionary(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        load({});
        return;
    }
    const QByteArray bytes = file.readAll();
    load(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void ResearchDictionary::load(std::string_view bytes)
{
    records_.clear();
    text_.resize(bytes.size() / 2); // an odd last byte is dropped
    for (size_t i = 0; i < text_.size(); ++i)
        text_[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);

    const std::u16string_view text(text_);
    size_t pos = 0;
    while (pos < text.size()) {
        const std::u16string_view line = nextLine(text, pos);
        const size_t tab1 = line.find(u'\t');
        const size_t tab2 = tab1 == line.npos ? line.npos : line.find(u'\t', tab1 + 1);
        if (tab2 == line.npos)
            continue;
        const size_t tab3 = line.find(u'\t', tab2 + 1); // fields after the third are not part of it
        records_.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1),
                            line.substr(tab2 + 1, tab3 == line.npos ? line.npos : tab3 - tab2 - 1)});
    }
    // char16_t compares as unsigned code units, a prefix first; stable keeps the first of equals.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const Record& a, const Record& b) { return a.code < b.code; });
}

std::u16string_view ResearchDictionary::DisplayText(std::u16string_view code) const
{
    const auto it = std::lower_bound(records_.begin(), records_.end(), code,
                                     [](const Record& r, std::u16string_view c) { return r.code < c; });
    return it != records_.end() && it->code == code ? it->text : code;
}

} // namespace tessel::research
