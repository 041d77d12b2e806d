/*
 * Loads and saves an XML tree whose elements keep their occurrences as columns. Loading settles
 * the code page from the byte-order mark and the declaration, converts the rest of the file into
 * text and lets XmlBodyParser fill roots from it. Saving goes the other way: writeElements walks
 * roots into text, which is then converted and written. Both paths run validate, which rejects
 * nameless elements and also gives columnless ones the column that writeElements needs, so it has
 * to come first.
 */
#include "basic/xmldocument.h"

#include "basic/xmlparser.h"
#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace {

bool isSpecial(std::u16string_view name)
{
    return name == u"?" || name == u"!--" || name == u"!";
}

// GetText and GetValue give null for an empty value, and a string view must not be built from a
// null pointer.
std::u16string_view textOf(const char16_t *s)
{
    return s ? std::u16string_view(s) : std::u16string_view();
}

} // namespace

KtXmlDocument::KtXmlDocument() = default;

KtXmlDocument::~KtXmlDocument()
{
    roots.RemoveAll(true);
}

KTXMLSheet *KtXmlDocument::AddElement(KTXMLSheet *parent)
{
    if (!parent)
        return roots.GetCount() > 0 ? roots.GetAt(0) : roots.Add();
    if (!parent->children)
        parent->children = std::make_unique<ListBase<KTXMLSheet>>();
    return parent->children->Add();
}

KTXMLSheet *KtXmlDocument::GetElement(KTXMLSheet *parent, int index)
{
    if (!parent)
        return roots.GetAt(index);
    return parent->children ? parent->children->GetAt(index) : nullptr;
}

void KtXmlDocument::parseDeclaration(std::u16string_view inner)
{
    // Names and values are parallel lists, so both are emptied together. Otherwise a second load
    // would append its column behind the old one, and column 0 below would still be the earlier
    // declaration.
    declaration.attrNames.RemoveAll(true);
    declaration.values.RemoveAll(true);
    ParseXmlAttributes(declaration, inner);
    const int enc = declaration.FindEncoding();
    if (enc >= 0) {
        const QString value = QString::fromUtf16(declaration.GetValue(enc, 0, false)
                                                     ? declaration.GetValue(enc, 0, false)
                                                     : u"");
        if (value.toLower() == QLatin1String("utf-8"))
            codePage = platform::CP_UTF8; // a declaration never switches back
    }
}

bool KtXmlDocument::LoadFile(std::u16string_view path)
{
    lastError.clear();
    codePage = platform::ansiCodePage();
    QFile file(QStringView(path).toString());
    if (!file.open(QIODevice::ReadOnly)) {
        lastError = "the file cannot be opened";
        return false;
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        codePage = platform::CP_UTF8;
    }
    const qsizetype open = bytes.indexOf("<?xml");
    const qsizetype close = open < 0 ? -1 : bytes.indexOf("?>", open + 5);
    if (close < 0)
        return true; // no declaration: nothing read
    try {
        // With a declaration at offset 0 whose attributes take 14 bytes (a blank and
        // version="1.0"), the closer is at 19, so the inner part is the 14 bytes from offset 5 and
        // the body starts at 21.
        const QByteArray inner = bytes.mid(open + 5, close - open - 5);
        // parseDeclaration may change codePage, so the body is converted only after it has run.
        parseDeclaration(lang.ToWide(std::string_view(inner.constData(), size_t(inner.size())),
                                     codePage));
        const QByteArray body = bytes.mid(close + 2);
        text = lang.ToWide(std::string_view(body.constData(), size_t(body.size())), codePage);
        textLength = int32_t(text.size());
        XmlBodyParser parser(text);
        if (!parser.Parse(roots))
            lastError = "the document is damaged: a tag has no closing \">\"";
        if (!validate(roots)) {
            roots.RemoveAll(true);
            lastError = "the document is damaged: its elements do not match";
        }
    } catch (const std::exception &e) {
        // An exception, such as the one for too deep nesting, can leave a half-filled tree, so it
        // is emptied before the failure is reported.
        roots.RemoveAll(true);
        lastError = e.what();
        return false;
    }
    return true;
}

bool KtXmlDocument::validate(ListBase<KTXMLSheet> &list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        KTXMLSheet *el = list.GetAt(i);
        if (el->name.IsEmpty())
            return false;
        for (int a = 0; a < el->GetAttributeCount(); ++a)
            if (!el->GetAttributeName(a))
                return false;
        // An element without attributes or text, or one that has nothing but children, arrives
        // here without a column. The writer loops over columns and would drop it together with its
        // children; one column with an empty "=" makes it appear once.
        if (el->GetAttributeCount() == 0 || el->GetColumnCount() == 0)
            el->SetAttribute(u"=", -1, u"");
        if (el->children && !validate(*el->children))
            return false;
    }
    return true;
}

void KtXmlDocument::writeElements(ListBase<KTXMLSheet> &list, int depth, std::u16string &out)
{
    const std::u16string indent(size_t(depth), u'\t');
    for (int i = 0; i < list.GetCount(); ++i) {
        KTXMLSheet *el = list.GetAt(i);
        const std::u16string_view name = textOf(el->name.GetText(true));
        if (isSpecial(name)) {
            out += indent;
            out += name == u"?" ? u"<?" : name == u"!--" ? u"<!--" : u"<!";
            out += textOf(el->GetValue(0, 0, true));
            out += name == u"?" ? u"?>" : name == u"!--" ? u"-->" : u">";
            out += u"\r\n";
            continue;
        }
        const int eq = el->findAttribute(u"=");
        // One element is written per column: an attribute id with the values 1 and 2 gives two
        // elements, id="1" and id="2".
        for (int k = 0; k < el->GetColumnCount(); ++k) {
            out += indent;
            out += u'<';
            out += name;
            for (int a = 0; a < el->GetAttributeCount(); ++a) {
                const char16_t *value = el->GetValue(a, k, true);
                if (a == eq || !value)
                    continue;
                out += u' ';
                out += textOf(el->attrNames.GetAt(a)->GetText(true));
                out += u"=\"";
                out += value;
                out += u'"';
            }
            out += u'>';
            // The children belong to the sheet and not to a column, so they are written under the
            // first column alone.
            if (k == 0 && el->children) {
                out += u"\r\n";
                writeElements(*el->children, depth + 1, out);
                out += indent;
            }
            if (eq >= 0)
                out += textOf(el->GetValue(eq, k, true));
            out += u"</";
            out += name;
            out += u">\r\n";
        }
    }
}

bool KtXmlDocument::SaveFile(std::u16string_view path)
{
    lastError.clear();
    text.clear();
    textLength = 0;
    if (!validate(roots)) {
        lastError = "an element or attribute has no name";
        return false;
    }
    text = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    writeElements(roots, 0, text);
    textLength = int32_t(text.size());

    const std::string utf8 = lang.ToNarrow(text, platform::CP_UTF8);
    QSaveFile file(QStringView(path).toString());
    // commit runs only after both writes took all their bytes. QSaveFile keeps the data in a
    // temporary file until then, so on failure an existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF", 3) != 3 ||
        file.write(utf8.data(), qint64(utf8.size())) != qint64(utf8.size()) || !file.commit()) {
        lastError = "the file cannot be written";
        return false;
    }
    return true;
}
