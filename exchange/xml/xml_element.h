// One node of a parsed document, and a list of nodes. Every failure is
// quiet: false, an empty text, the getter's default, a count of -1, or an
// element or list that wraps nothing. Texts are UTF-8. An element or list
// keeps its document alive, so it stays valid after the document is closed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/xml/xml_document_ref.h"

class CXmlElementList;

class CXmlElement {
public:
    CXmlElement() = default;
    // Takes over the node of an owned element (which then wraps nothing).
    explicit CXmlElement(std::unique_ptr<CXmlElement> other);
    CXmlElement& operator=(std::unique_ptr<CXmlElement> other);
    CXmlElement(const CXmlElement&) = default;
    CXmlElement& operator=(const CXmlElement&) = default;
    ~CXmlElement() = default;

    CXmlElement(xml::detail::DocumentRef document, _xmlNode* node);

    bool IsEmpty() const { return node_ == nullptr; }

    // The concatenated text of all descendants; false (text unchanged) on failure.
    bool GetText(std::string& text) const;
    // Replaces the node's content by the text.
    bool SetText(std::string_view text);

    // First child element whose local name (without prefix) equals the name;
    // with create set, a missing one is appended as an empty element.
    std::unique_ptr<CXmlElement> GetChild(std::string_view localName, bool create);
    // All child elements in document order.
    std::unique_ptr<CXmlElementList> GetChildren() const;
    // XPath 1.0 with this node as context; nothing wrapped on failure or
    // when the expression gives no node set.
    std::unique_ptr<CXmlElementList> SelectNodes(const std::string& xpath) const;

    // Typed getters: an empty text takes the default, which is written back
    // into the element; a non-empty text is converted like atoi / atof.
    std::string GetValue() const;
    std::string GetValue(std::string_view defaultValue);
    int GetValueInt(int defaultValue);
    float GetValueFloat(float defaultValue);

private:
    xml::detail::DocumentRef document_;
    _xmlNode* node_ = nullptr;
};

class CXmlElementList {
public:
    CXmlElementList() = default;
    explicit CXmlElementList(std::unique_ptr<CXmlElementList> other);
    CXmlElementList& operator=(std::unique_ptr<CXmlElementList> other);

    CXmlElementList(xml::detail::DocumentRef document, std::vector<_xmlNode*> nodes);

    bool IsEmpty() const { return !nodes_.has_value(); }

    // -1 when the list wraps nothing.
    int GetCount() const;
    // Wraps nothing outside 0 .. count-1.
    std::unique_ptr<CXmlElement> GetItem(int index) const;

private:
    xml::detail::DocumentRef document_;
    std::optional<std::vector<_xmlNode*>> nodes_;
};
