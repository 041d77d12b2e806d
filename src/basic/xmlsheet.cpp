// The value item and the columnar element sheet of the XML document.
#include "basic/xmldocument.h"

namespace {

struct Entity {
    char16_t ch;
    std::u16string_view ref;
};
constexpr Entity kEntities[] = {
    {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u'\'', u"&apos;"}};

} // namespace

// One pass from left to right: what a reference turns into is not looked at again, so &amp;lt;
// gives &lt; and not "<". References outside the table stay as they are, as does a lone "&".
std::u16string KTXMLDataItem::Decode(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == u'&') {
            for (const Entity &e : kEntities) {
                if (text.substr(i, e.ref.size()) == e.ref) {
                    out += e.ch;
                    i += e.ref.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::u16string KTXMLDataItem::Encode(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // The output is not scanned again, so the "&" of an added reference is not escaped a second
    // time.
    for (char16_t c : text) {
        bool replaced = false;
        for (const Entity &e : kEntities) {
            if (c == e.ch) {
                out += e.ref;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += c;
    }
    return out;
}

void KTXMLDataItem::SetValue(std::u16string_view value)
{
    // The input counts as escaped text, and escaped is rebuilt from plain so that the two agree: a
    // & b stays the same in plain and becomes a &amp; b in escaped. A caller whose literal text
    // contains references has to pass it through Encode first.
    plain = Decode(value);
    escaped = Encode(plain);
}

// The pointer refers to the item's own string and holds until the next SetValue or the end of the
// item.
const char16_t *KTXMLDataItem::GetText(bool wantEscaped) const
{
    if (plain.empty())
        return nullptr;
    return wantEscaped ? escaped.c_str() : plain.c_str();
}

KTXMLSheet::KTXMLSheet() = default;
KTXMLSheet::~KTXMLSheet() = default;

int KTXMLSheet::findAttribute(std::u16string_view attrName) const
{
    for (int i = 0; i < attrNames.GetCount(); ++i) {
        const char16_t *n = attrNames.GetAt(i)->GetText(false);
        if (std::u16string_view(n ? n : u"") == attrName)
            return i;
    }
    return -1;
}

int KTXMLSheet::FindOrAddAttribute(std::u16string_view attrName)
{
    int i = findAttribute(attrName);
    if (i >= 0)
        return i;
    const int columns = GetColumnCount();
    attrNames.Add()->SetValue(attrName);
    ListBase<KTXMLDataItem> *column = values.Add();
    // The new row is filled up to the common length, since GetColumnCount reads row 0 on behalf of
    // all rows.
    for (int k = 0; k < columns; ++k)
        column->Add();
    return attrNames.GetCount() - 1;
}

int KTXMLSheet::SetAttribute(std::u16string_view attrName, int column, std::u16string_view value)
{
    const int a = FindOrAddAttribute(attrName);
    // With id holding 1 and 2, appending name="x" has first added the row name with two empty
    // columns. Now both rows get one more item, empty for id and x for name, and 2 is returned.
    if (column == -1) {
        for (int i = 0; i < values.GetCount(); ++i) {
            KTXMLDataItem *item = values.GetAt(i)->Add();
            if (i == a)
                item->SetValue(value);
        }
        return GetColumnCount() - 1;
    }
    if (column < 0 || column >= GetColumnCount())
        return 0;
    values.GetAt(a)->GetAt(column)->SetValue(value);
    return column;
}

const char16_t *KTXMLSheet::GetAttribute(int column, const char16_t *attrName) const
{
    if (!attrName)
        return nullptr;
    const int a = findAttribute(attrName);
    return a < 0 ? nullptr : GetValue(a, column, false);
}

const char16_t *KTXMLSheet::GetValue(int attribute, int column, bool escaped) const
{
    const ListBase<KTXMLDataItem> *row = values.GetAt(attribute);
    const KTXMLDataItem *item = row ? row->GetAt(column) : nullptr;
    return item ? item->GetText(escaped) : nullptr;
}

const char16_t *KTXMLSheet::GetAttributeName(int attribute) const
{
    const KTXMLDataItem *item = attrNames.GetAt(attribute);
    return item ? item->GetText(false) : nullptr;
}

bool KTXMLSheet::RemoveColumn(int column)
{
    if (values.GetCount() == 0 || column < 0 || column >= GetColumnCount())
        return false;
    // Every row loses the column, which keeps the rows equally long; the attribute names stay even
    // when no column is left.
    for (int i = 0; i < values.GetCount(); ++i)
        values.GetAt(i)->RemoveAt(column);
    return true;
}

int KTXMLSheet::GetColumnCount() const
{
    const ListBase<KTXMLDataItem> *first = values.GetAt(0);
    return first ? first->GetCount() : 0;
}

int KTXMLSheet::FindEncoding() const
{
    return findAttribute(u"encoding");
}
