#pragma once
// A small XML document for exporting and importing user data (the watch-list file). It reads
// what its own writer produces plus comments, processing instructions and declarations, and
// keeps elements in columns: a KTXMLSheet is one element name whose attributes are rows and
// whose occurrences are columns, so same-named siblings without children share one sheet, one
// column each. An element's text content is the value of the attribute named "=".
//
// Comments, declarations and processing instructions become elements named "!--", "!" and
// "?" with their text as the "=" value. Files are written as UTF-8 with a byte-order mark and
// CR LF line ends; they are read as UTF-8 (byte-order mark or declared encoding) or in the
// system code page.

#include "basic/langtext.h"
#include "basic/listbase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One text kept twice: plain (entity references decoded) and escaped (the five special
// characters written as references). Both are empty for an empty value.
class KTXMLDataItem {
public:
    // Decodes the entity references of text into the plain form and escapes that again.
    void SetValue(std::u16string_view text);
    // The escaped or the plain form; null for an empty value.
    const char16_t *GetText(bool escaped) const;
    bool IsEmpty() const { return plain.empty(); }

    static std::u16string Decode(std::u16string_view text);
    static std::u16string Encode(std::u16string_view text);

private:
    std::u16string plain;
    std::u16string escaped;
};

class KTXMLSheet {
public:
    KTXMLSheet();
    ~KTXMLSheet();
    KTXMLSheet(const KTXMLSheet &) = delete;
    KTXMLSheet &operator=(const KTXMLSheet &) = delete;

    // The attribute's index; a new attribute gets as many empty columns as the others have.
    int FindOrAddAttribute(std::u16string_view attrName);
    // Column -1 appends a column (empty but for this attribute) and returns it; a column in
    // range is set and returned; any other column sets nothing and gives 0.
    int SetAttribute(std::u16string_view attrName, int column, std::u16string_view value);
    // The plain value of the named attribute in the column; null when the name is null or
    // unknown, the column out of range or the value empty.
    const char16_t *GetAttribute(int column, const char16_t *attrName) const;
    const char16_t *GetValue(int attribute, int column, bool escaped) const;
    bool RemoveColumn(int column);
    int GetColumnCount() const;
    int GetAttributeCount() const { return attrNames.GetCount(); }
    const char16_t *GetAttributeName(int attribute) const;
    // Index of the attribute "encoding", or -1.
    int FindEncoding() const;

    KTXMLDataItem name;
    ListBase<KTXMLDataItem> attrNames;
    ListBase<ListBase<KTXMLDataItem>> values;
    std::unique_ptr<ListBase<KTXMLSheet>> children;

private:
    int findAttribute(std::u16string_view attrName) const;
    friend class KtXmlDocument;
};

class KtXmlDocument {
public:
    KtXmlDocument();
    ~KtXmlDocument();
    KtXmlDocument(const KtXmlDocument &) = delete;
    KtXmlDocument &operator=(const KtXmlDocument &) = delete;

    // False when the file cannot be opened or is damaged beyond reading (LastError tells
    // why). True otherwise: also for an empty file and a file without XML declaration (both
    // leave the tree as it was) and for a document that failed validation (no top-level
    // elements are then left).
    bool LoadFile(std::u16string_view path);
    // False when the tree does not validate (an element or attribute without a name) or the
    // file cannot be written; the file is replaced as a whole.
    bool SaveFile(std::u16string_view path);

    // A null parent gives the first top-level element, made when there is none; otherwise a
    // new child appended to the parent.
    KTXMLSheet *AddElement(KTXMLSheet *parent);
    // Child `index` of the parent, or top-level element `index` for a null parent.
    KTXMLSheet *GetElement(KTXMLSheet *parent, int index);

    uint32_t CodePage() const { return codePage; }
    const KTXMLSheet &Declaration() const { return declaration; }
    ListBase<KTXMLSheet> &Roots() { return roots; }
    // After a load the converted body, after a save the written document.
    const std::u16string &Text() const { return text; }
    const std::string &LastError() const { return lastError; }

private:
    bool validate(ListBase<KTXMLSheet> &list);
    void writeElements(ListBase<KTXMLSheet> &list, int depth, std::u16string &out);
    void parseDeclaration(std::u16string_view inner);

    uint32_t codePage = 0;
    KtLangText lang;
    std::u16string text;
    int32_t textLength = 0;
    KTXMLSheet declaration;
    ListBase<KTXMLSheet> roots;
    std::string lastError;
};
