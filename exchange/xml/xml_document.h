// One parsed XML document. Server answers arrive as GBK text and are always
// read as GBK; files follow their own declaration. Nothing outside the text
// is ever loaded: no external entity, no DTD, no network. A document that
// declares a DTD (internal or external) is refused like a malformed one.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/xml/xml_document_ref.h"
#include "exchange/xml/xml_element.h"

class CXmlDocument {
public:
    CXmlDocument() = default;
    ~CXmlDocument() { Close(); }
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Loads a file (UTF-8 path). A missing or unreadable file, or one longer
    // than maxBytes (never read past that), gives false and leaves the
    // current document as it was; a malformed one gives false and keeps the
    // path.
    bool Open(const std::string& path, std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());
    // Parses a GBK text, whatever encoding its declaration names.
    bool LoadXml(std::string_view gbkText);
    void Close();

    bool IsOpen() const { return document_ != nullptr; }
    const std::string& GetPath() const { return path_; }

    std::unique_ptr<CXmlElement> GetRoot() const;
    // SelectNodes on the root element.
    std::unique_ptr<CXmlElementList> SelectNodes(const std::string& xpath) const;

private:
    // Parses UTF-8 (or, with no encoding given, declared) bytes into a new document.
    bool Parse(std::string_view bytes, const char* encoding);

    xml::detail::DocumentRef document_;
    std::string path_;
};
