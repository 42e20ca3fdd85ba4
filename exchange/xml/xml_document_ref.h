// The parsed document shared by a CXmlDocument and every element or list
// taken from it, so none of them can outlive the nodes it points to.
#pragma once

#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace xml::detail {

struct DocumentHolder {
    explicit DocumentHolder(_xmlDoc* d) : doc(d) {}
    ~DocumentHolder();
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;

    _xmlDoc* doc;
    // Children replaced by SetText: other elements may still point at them,
    // so they are freed only with the document.
    std::vector<_xmlNode*> detached;
};

using DocumentRef = std::shared_ptr<DocumentHolder>;

// Silences libxml2 on the calling thread for one call of the layer; its
// error handlers are per thread, so every entry point sets them.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    void* genericContext_;
    void* genericHandler_;
    void* structuredContext_;
    void* structuredHandler_;
};

}  // namespace xml::detail
