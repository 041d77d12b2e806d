#pragma once
// The tag parser of KtXmlDocument: reads the document body into lists of columnar elements.
// Not a general XML parser: tags run from "<" to the next ">", attribute values are in double
// quotes, text content is kept only when an element's own closing tag follows it directly.

#include "basic/xmldocument.h"

#include <stdexcept>
#include <string_view>

// Thrown when the body cannot be parsed at all (nesting deeper than the parser allows).
struct XmlParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the name="value" pairs of a tag into one new column of the element; returns the
// column, or -1 when the tag has no attributes. A value without its closing quote ends the
// list.
int ParseXmlAttributes(KTXMLSheet &element, std::u16string_view tagBody);

class XmlBodyParser {
public:
    explicit XmlBodyParser(std::u16string_view text) : text_(text) {}

    // Replaces the list's elements with the top-level elements of the text. Returns false
    // when parsing stopped at a tag without its ">" (an element named "<Error>" marks it).
    bool Parse(ListBase<KTXMLSheet> &roots);

private:
    enum class Kind { Open, SelfClosed, Special, Closing, Error, End };
    struct Tag {
        Kind kind = Kind::End;
        size_t start = 0;
        size_t end = 0;
        std::u16string_view name;
        std::u16string_view body; // attributes, or the text of a special tag
    };
    static constexpr size_t kStop = std::u16string_view::npos;
    static constexpr int kMaxDepth = 256;

    Tag scan(size_t pos) const;
    size_t apply(KTXMLSheet &element, const Tag &tag) const;
    bool isClosingOf(size_t pos, std::u16string_view name) const;
    size_t parseList(ListBase<KTXMLSheet> &list, size_t pos, int depth);
    KTXMLSheet *holdChildren(ListBase<KTXMLSheet> &list, KTXMLSheet *current);
    void markError(ListBase<KTXMLSheet> &list, KTXMLSheet *element);

    std::u16string_view text_;
    bool damaged_ = false;
};
