/*
 * Wraps libxml2 nodes in CXmlElement and CXmlElementList, each holding a shared reference to the
 * DocumentHolder so the nodes stay allocated while any wrapper lives. Lookups walk a node's child
 * chain or run an XPath query and hand back new wrappers. A missing node yields a wrapper holding
 * nothing rather than null, so calls chain, as in GetChild(name, false)->GetValue(). The
 * defaulting getters rely on SetText to store the default they return.
 */
#include "exchange/xml/xml_element.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include "platform/c_numbers.h"
#include "platform/text_encoding.h"

using xml::detail::DocumentRef;
using xml::detail::QuietErrors;

namespace {

const char* AsChars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The name without its prefix. A prefix that no namespace declares stays in
// the parsed name, so it is cut here as well.
std::string_view LocalName(const xmlNode* node) {
    // A node without a name gives an empty view. With a namespace declared, libxml2 keeps the
    // prefix apart, so the name is already local; without one, "x:price" becomes "price", cutting
    // only at the first colon.
    std::string_view name = node->name ? AsChars(node->name) : "";
    if (node->ns == nullptr) {
        size_t colon = name.find(':');
        if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    }
    return name;
}

}  // namespace

CXmlElement::CXmlElement(std::unique_ptr<CXmlElement> other) {
    if (other) *this = std::move(other);
}

// The wrapper is cleared first, so a null pointer leaves it wrapping nothing; moving the reference
// and nulling the node leaves the source wrapping nothing too.
CXmlElement& CXmlElement::operator=(std::unique_ptr<CXmlElement> other) {
    document_.reset();
    node_ = nullptr;
    if (other) {
        document_ = std::move(other->document_);
        node_ = other->node_;
        other->node_ = nullptr;
    }
    return *this;
}

// A null node drops the document reference, so an empty wrapper never keeps a document alive.
CXmlElement::CXmlElement(DocumentRef document, xmlNode* node)
    : document_(node ? std::move(document) : nullptr), node_(node) {}

bool CXmlElement::GetText(std::string& text) const {
    if (node_ == nullptr) return false;
    QuietErrors quiet;
    xmlChar* content = xmlNodeGetContent(node_);
    if (content == nullptr) {
        // Nodes without content (an empty element) give an empty text.
        text.clear();
        return true;
    }
    text = AsChars(content);
    xmlFree(content);
    return true;
}

bool CXmlElement::SetText(std::string_view text) {
    // Text that is not valid UTF-8 is refused before the tree is touched.
    if (node_ == nullptr || !platform::IsValidUtf8(text)) return false;
    QuietErrors quiet;
    std::string value(text);
    switch (node_->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE: {
            // The loop re-reads children because unlinking moves the next child to the head; each
            // is parked in the holder rather than freed.
            while (xmlNode* child = node_->children) {
                xmlUnlinkNode(child);
                document_->detached.push_back(child);
            }
            // An empty text leaves the node childless, which GetText reads back as empty.
            if (value.empty()) return true;
            xmlNode* textNode = xmlNewDocText(node_->doc, reinterpret_cast<const xmlChar*>(value.c_str()));
            // When the new text node cannot be made or added, the old children are already gone,
            // so the node is left empty and false returned.
            if (textNode == nullptr) return false;
            if (xmlAddChild(node_, textNode) == nullptr) {
                xmlFreeNode(textNode);
                return false;
            }
            return true;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
            // These hold their text directly; no child node is freed.
            xmlNodeSetContent(node_, reinterpret_cast<const xmlChar*>(value.c_str()));
            return true;
        // Other node types, such as documents, are refused unchanged.
        default:
            return false;
    }
}

std::unique_ptr<CXmlElement> CXmlElement::GetChild(std::string_view localName, bool create) {
    if (node_ == nullptr) return std::make_unique<CXmlElement>();
    for (xmlNode* child = node_->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && LocalName(child) == localName)
            return std::make_unique<CXmlElement>(document_, child);
    }
    // A child is created only under an element, with a non-empty, valid UTF-8 name and no
    // namespace. For example, GetChild("date", true) on a stock element without one appends an
    // empty date element after its last child.
    if (!create || node_->type != XML_ELEMENT_NODE || localName.empty() || !platform::IsValidUtf8(localName))
        return std::make_unique<CXmlElement>();
    QuietErrors quiet;
    std::string name(localName);
    xmlNode* created = xmlNewDocNode(node_->doc, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (created == nullptr) return std::make_unique<CXmlElement>();
    if (xmlAddChild(node_, created) == nullptr) {
        xmlFreeNode(created);
        return std::make_unique<CXmlElement>();
    }
    return std::make_unique<CXmlElement>(document_, created);
}

// Text, comment and other non-element children are skipped; an element with no child elements
// gives a list of count 0, not -1.
std::unique_ptr<CXmlElementList> CXmlElement::GetChildren() const {
    if (node_ == nullptr) return std::make_unique<CXmlElementList>();
    std::vector<xmlNode*> children;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) children.push_back(child);
    return std::make_unique<CXmlElementList>(document_, std::move(children));
}

std::unique_ptr<CXmlElementList> CXmlElement::SelectNodes(const std::string& xpath) const {
    if (node_ == nullptr || node_->doc == nullptr) return std::make_unique<CXmlElementList>();
    QuietErrors quiet;
    xmlXPathContextPtr context = xmlXPathNewContext(node_->doc);
    if (context == nullptr) return std::make_unique<CXmlElementList>();
    // With this node as context, a relative expression such as "stock/code" starts here.
    context->node = node_;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
    std::unique_ptr<CXmlElementList> list;
    // A failed evaluation gives no result at all, which also ends in a list wrapping nothing.
    if (result != nullptr && result->type == XPATH_NODESET) {
        std::vector<xmlNode*> nodes;
        if (result->nodesetval != nullptr) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlNode* node = result->nodesetval->nodeTab[i];
                // Namespace nodes are copies owned by the result; leave them out.
                if (node != nullptr && node->type != XML_NAMESPACE_DECL) nodes.push_back(node);
            }
        }
        // The node pointers are copied before the result is freed; the nodes belong to the
        // document, not to the result.
        list = std::make_unique<CXmlElementList>(document_, std::move(nodes));
    } else {
        list = std::make_unique<CXmlElementList>();
    }
    if (result != nullptr) xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return list;
}

// This const form never writes back; a failed read gives an empty text.
std::string CXmlElement::GetValue() const {
    std::string text;
    GetText(text);
    return text;
}

// Only an empty text takes the default; the default is returned even when writing it back fails.
std::string CXmlElement::GetValue(std::string_view defaultValue) {
    std::string text;
    GetText(text);
    if (!text.empty()) return text;
    SetText(defaultValue);
    return std::string(defaultValue);
}

// The default goes through the same text conversion as a stored value: an empty element with
// default 5 gets the text "5", and converting "5" returns 5.
int CXmlElement::GetValueInt(int defaultValue) {
    std::string text;
    GetText(text);
    if (text.empty()) {
        text = platform::CFormat("%d", defaultValue);
        SetText(text);
    }
    return platform::TextToInt(text);
}

// A default of 1.5 is stored as "1.500000", the six decimals of "%f", and then read back through
// the same conversion as a stored text.
float CXmlElement::GetValueFloat(float defaultValue) {
    std::string text;
    GetText(text);
    if (text.empty()) {
        text = platform::CFormat("%f", static_cast<double>(defaultValue));
        SetText(text);
    }
    return platform::NarrowToFloat(platform::TextToDouble(text));
}

CXmlElementList::CXmlElementList(std::unique_ptr<CXmlElementList> other) {
    if (other) *this = std::move(other);
}

CXmlElementList& CXmlElementList::operator=(std::unique_ptr<CXmlElementList> other) {
    document_.reset();
    nodes_.reset();
    if (other) {
        document_ = std::move(other->document_);
        nodes_ = std::move(other->nodes_);
        // A moved-from optional still holds a (moved-from) vector, so it is reset to make the
        // source wrap nothing.
        other->nodes_.reset();
    }
    return *this;
}

CXmlElementList::CXmlElementList(DocumentRef document, std::vector<xmlNode*> nodes)
    : document_(std::move(document)), nodes_(std::move(nodes)) {}

// -1 tells a list wrapping nothing apart from an empty node set, which counts 0.
int CXmlElementList::GetCount() const { return nodes_ ? static_cast<int>(nodes_->size()) : -1; }

std::unique_ptr<CXmlElement> CXmlElementList::GetItem(int index) const {
    if (!nodes_ || index < 0 || index >= static_cast<int>(nodes_->size())) return std::make_unique<CXmlElement>();
    return std::make_unique<CXmlElement>(document_, (*nodes_)[static_cast<size_t>(index)]);
}
