/*
 * Reads tags from the text in one forward pass and files them as columns of element sheets. scan
 * cuts out the next tag as views into the text, apply stores it and returns where to go on, and
 * parseList tells siblings, closing tags and first children apart. An element first shares the
 * sheet of its same-named siblings; when a child shows up, holdChildren moves it to a sheet of its
 * own and parseList recurses. kStop passes up through the levels to end the whole parse.
 */
#include "basic/xmlparser.h"

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view trimRight(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Up to the first blank.
std::u16string_view firstWord(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && !isBlank(s[i]))
        ++i;
    return s.substr(0, i);
}

std::u16string_view nameOf(const KTXMLSheet &element)
{
    const char16_t *n = element.name.GetText(false);
    return n ? std::u16string_view(n) : std::u16string_view();
}

KTXMLSheet *findSibling(ListBase<KTXMLSheet> &list, std::u16string_view name)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (nameOf(*list.GetAt(i)) == name)
            return list.GetAt(i);
    return nullptr;
}

} // namespace

// The first pair is set with column -1, which appends a column, and later pairs go to the column
// returned. On an element with two columns, id="7" name="x" thus fills column 2 in both rows. A
// name repeated in the tag overwrites its earlier value.
int ParseXmlAttributes(KTXMLSheet &element, std::u16string_view body)
{
    int column = -1;
    size_t p = 0;
    while (true) {
        const size_t eq = body.find(u'=', p);
        if (eq == body.npos)
            break;
        // The name is the last word before "=", blanks before "=" ignored.
        std::u16string_view before = trimRight(body.substr(p, eq - p));
        size_t wordStart = before.size();
        while (wordStart > 0 && !isBlank(before[wordStart - 1]))
            --wordStart;
        const std::u16string_view name = before.substr(wordStart);
        const size_t open = body.find(u'"', eq + 1);
        if (open == body.npos)
            break;
        const size_t close = body.find(u'"', open + 1);
        if (close == body.npos)
            break;
        const std::u16string_view value = body.substr(open + 1, close - open - 1);
        column = element.SetAttribute(name, column < 0 ? -1 : column, value);
        p = close + 1;
    }
    return column;
}

XmlBodyParser::Tag XmlBodyParser::scan(size_t pos) const
{
    Tag tag;
    const size_t lt = text_.find(u'<', pos);
    if (lt == text_.npos)
        return tag; // End
    tag.start = lt;
    const std::u16string_view rest = text_.substr(lt);
    struct Special {
        std::u16string_view opener, closer, name;
    };
    // The order matters: a comment also begins with the opener of the last entry and would end at
    // its first ">" if that entry were tried first.
    static constexpr Special kSpecials[] = {
        {u"<?", u"?>", u"?"}, {u"<!--", u"-->", u"!--"}, {u"<!", u">", u"!"}};
    for (const Special &s : kSpecials) {
        if (rest.substr(0, s.opener.size()) != s.opener)
            continue;
        const size_t close = text_.find(s.closer, lt + s.opener.size());
        if (close == text_.npos) {
            tag.kind = Kind::Error;
            return tag;
        }
        tag.kind = Kind::Special;
        tag.name = s.name;
        tag.body = text_.substr(lt + s.opener.size(), close - lt - s.opener.size());
        tag.end = close + s.closer.size(); // resume after the closer, not the first ">"
        return tag;
    }
    // The first ">" ends the tag even inside a quoted value, so a value must carry it as a
    // reference, as the escaped form does.
    const size_t gt = text_.find(u'>', lt + 1);
    if (gt == text_.npos) {
        tag.kind = Kind::Error;
        return tag;
    }
    tag.end = gt + 1;
    std::u16string_view inner = text_.substr(lt + 1, gt - lt - 1);
    if (!inner.empty() && inner.front() == u'/') {
        tag.kind = Kind::Closing;
        tag.name = firstWord(inner.substr(1));
        return tag;
    }
    tag.kind = Kind::Open;
    if (!inner.empty() && inner.back() == u'/') {
        tag.kind = Kind::SelfClosed;
        inner.remove_suffix(1);
    }
    tag.name = firstWord(inner);
    tag.body = inner.substr(tag.name.size());
    return tag;
}

bool XmlBodyParser::isClosingOf(size_t pos, std::u16string_view name) const
{
    const std::u16string_view rest = text_.substr(pos);
    if (rest.substr(0, 2) != u"</" || rest.substr(2, name.size()) != name)
        return false;
    // The character after the name must end it: without this check the closing tag of item2 would
    // pass for that of item.
    return rest.size() > 2 + name.size() &&
           (rest[2 + name.size()] == u'>' || isBlank(rest[2 + name.size()]));
}

size_t XmlBodyParser::apply(KTXMLSheet &element, const Tag &tag) const
{
    if (element.name.IsEmpty())
        element.name.SetValue(tag.name);
    if (tag.kind == Kind::Special) {
        if (!tag.body.empty())
            element.SetAttribute(u"=", -1, tag.body);
        return tag.end;
    }
    const int column = ParseXmlAttributes(element, tag.body);
    if (tag.kind != Kind::Open)
        return tag.end;
    // Text content: only when the element's own closing tag follows it.
    const size_t next = text_.find(u'<', tag.end);
    if (next != text_.npos && next > tag.end && isClosingOf(next, tag.name)) {
        // The column is -1 when the tag had no attributes, and the text then gets a new column;
        // otherwise it joins them. For a tag with id="1" at 0 to 9 followed by the text hi, the
        // text goes into the column of id and 12 is returned, which leaves the closing tag itself
        // for parseList.
        element.SetAttribute(u"=", column, text_.substr(tag.end, next - tag.end));
        return next;
    }
    return tag.end;
}

void XmlBodyParser::markError(ListBase<KTXMLSheet> &list, KTXMLSheet *element)
{
    if (!element)
        element = list.Add();
    element->name.SetValue(u"<Error>");
    damaged_ = true;
}

// The element `current` turned out to have children: its last column moves to a new element
// of the same name, appended to the list, which gets the children list.
KTXMLSheet *XmlBodyParser::holdChildren(ListBase<KTXMLSheet> &list, KTXMLSheet *current)
{
    KTXMLSheet *holder = list.Add();
    holder->name = current->name;
    const int columns = current->GetColumnCount();
    if (columns > 0) {
        const int last = columns - 1;
        int column = -1;
        for (int a = 0; a < current->GetAttributeCount(); ++a) {
            const char16_t *n = current->GetAttributeName(a);
            const std::u16string_view name = n ? n : u"";
            const int at = holder->FindOrAddAttribute(name);
            // The first attribute creates the holder's single column. Rows added after it are
            // padded to that length by FindOrAddAttribute, so the column exists in them too.
            if (column < 0)
                column = holder->SetAttribute(name, -1, u"");
            // Copy both forms as they are: decoding the plain text again could change it.
            *holder->values.GetAt(at)->GetAt(column) = *current->values.GetAt(a)->GetAt(last);
        }
    }
    if (columns <= 1) {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetAt(i) == current) {
                list.RemoveAt(i);
                break;
            }
        }
    } else {
        // Earlier occurrences stay behind: with x="1" and x="2" in columns 0 and 1, the holder has
        // taken 2 and the current sheet keeps 1.
        current->RemoveColumn(columns - 1);
    }
    holder->children = std::make_unique<ListBase<KTXMLSheet>>();
    return holder;
}

// Returns the start of the closing tag that ends the list, or kStop when the text ended or a tag
// was bad. Each nesting level is one recursive call, and the limit keeps the stack use bounded.
size_t XmlBodyParser::parseList(ListBase<KTXMLSheet> &list, size_t pos, int depth)
{
    if (depth > kMaxDepth)
        throw XmlParseError("elements are nested too deeply");
    list.RemoveAll(true);
    Tag tag = scan(pos);
    if (tag.kind == Kind::End)
        return kStop;
    KTXMLSheet *current = list.Add();
    if (tag.kind == Kind::Error) {
        markError(list, current);
        return kStop;
    }
    if (tag.kind == Kind::Closing)
        return kStop; // a closing tag that matches nothing: a nameless element fails validation
    pos = apply(*current, tag);
    bool complete = tag.kind != Kind::Open;
    while (true) {
        tag = scan(pos);
        if (tag.kind == Kind::End)
            return kStop;
        if (tag.kind == Kind::Error) {
            markError(list, nullptr);
            return kStop;
        }
        if (complete) {
            if (tag.kind == Kind::Closing)
                return tag.start; // ends this list; the caller's element closes here
            KTXMLSheet *sibling = findSibling(list, tag.name);
            current = sibling ? sibling : list.Add();
            pos = apply(*current, tag);
            complete = tag.kind != Kind::Open;
            continue;
        }
        if (tag.kind == Kind::Closing && tag.name == nameOf(*current)) {
            complete = true;
            pos = tag.end;
            continue;
        }
        // The element is still open and this is not its closing tag, so the tag is taken as a
        // first child, and the child list scans it again from its start. A closing tag of another
        // name also comes here and leaves a nameless element, which validate rejects.
        KTXMLSheet *holder = holdChildren(list, current);
        const size_t after = parseList(*holder->children, tag.start, depth + 1);
        if (after == kStop)
            return kStop;
        // holdChildren may have taken the old sheet out of the list, so the loop goes on with the
        // holder. complete is still false, and the closing tag at this position is matched against
        // the holder's name.
        current = holder;
        pos = after;
    }
}

bool XmlBodyParser::Parse(ListBase<KTXMLSheet> &roots)
{
    damaged_ = false;
    parseList(roots, 0, 0);
    return !damaged_;
}
