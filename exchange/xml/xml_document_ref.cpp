/*
 * Frees a parsed document together with the nodes SetText detached from it. QuietErrors swaps
 * libxml2's error handlers for no-op ones while it lives and restores the saved ones afterwards.
 */
#include "exchange/xml/xml_document_ref.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace xml::detail {
namespace {

void IgnoreGeneric(void*, const char*, ...) {}
void IgnoreStructured(void*, xmlErrorPtr) {}

}  // namespace

DocumentHolder::~DocumentHolder() {
    // Detached nodes are no longer in the tree, so xmlFreeDoc would not reach them; they are freed
    // one by one.
    for (xmlNodePtr node : detached) xmlFreeNode(node);
    if (doc != nullptr) xmlFreeDoc(doc);
}

// The current handlers are saved first, so nested QuietErrors objects restore in turn.
QuietErrors::QuietErrors()
    : genericContext_(xmlGenericErrorContext),
      genericHandler_(reinterpret_cast<void*>(xmlGenericError)),
      structuredContext_(xmlStructuredErrorContext),
      structuredHandler_(reinterpret_cast<void*>(xmlStructuredError)) {
    xmlSetGenericErrorFunc(nullptr, IgnoreGeneric);
    xmlSetStructuredErrorFunc(nullptr, IgnoreStructured);
}

QuietErrors::~QuietErrors() {
    xmlSetGenericErrorFunc(genericContext_, reinterpret_cast<xmlGenericErrorFunc>(genericHandler_));
    xmlSetStructuredErrorFunc(structuredContext_, reinterpret_cast<xmlStructuredErrorFunc>(structuredHandler_));
}

}  // namespace xml::detail
