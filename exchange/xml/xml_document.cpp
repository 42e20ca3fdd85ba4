#include "exchange/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "exchange/xml/xml_setup.h"
#include "platform/text_encoding.h"

using xml::detail::DocumentHolder;
using xml::detail::QuietErrors;

namespace {

// No entity substitution and no DTD loading keep external entities out;
// NONET keeps the parser off the network.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

void CXmlDocument::Close() {
    document_.reset();
    path_.clear();
}

bool CXmlDocument::Parse(std::string_view bytes, const char* encoding) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    xml::InitXmlLayer();
    QuietErrors quiet;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr) return false;
    int options = kParseOptions | (encoding != nullptr ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc =
        xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
    // Server answers and strategy files never carry a DTD; one that does is
    // refused like a malformed text, so no entity can multiply the text
    // when it is read.
    bool wellFormed = doc != nullptr && context->wellFormed && doc->intSubset == nullptr && doc->extSubset == nullptr;
    xmlFreeParserCtxt(context);
    if (!wellFormed) {
        if (doc != nullptr) xmlFreeDoc(doc);
        return false;
    }
    document_ = std::make_shared<DocumentHolder>(doc);
    return true;
}

bool CXmlDocument::Open(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read up to one byte past the limit: a file that grew since is refused.
    const std::uintmax_t readLimit = maxBytes == std::numeric_limits<std::uintmax_t>::max() ? maxBytes : maxBytes + 1;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (in && bytes.size() < readLimit) {
        const std::uintmax_t want = std::min<std::uintmax_t>(sizeof chunk, readLimit - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad() || bytes.size() > maxBytes) return false;
    Close();
    path_ = path;
    return Parse(bytes, nullptr);
}

bool CXmlDocument::LoadXml(std::string_view gbkText) {
    Close();
    // One broken character (a bad stock name) must not lose the whole answer.
    return Parse(platform::GbkToUtf8Lossy(gbkText), "UTF-8");
}

std::unique_ptr<CXmlElement> CXmlDocument::GetRoot() const {
    if (!document_) return std::make_unique<CXmlElement>();
    return std::make_unique<CXmlElement>(document_, xmlDocGetRootElement(document_->doc));
}

std::unique_ptr<CXmlElementList> CXmlDocument::SelectNodes(const std::string& xpath) const {
    return GetRoot()->SelectNodes(xpath);
}
