// Reads a parsed document as the workers do, element by element, and checks
// that no text read is larger than its input could hold: no entity or other
// construct may multiply the input when it is read.
#pragma once

#include <cstddef>

#include "exchange/xml/xml_document.h"
#include "fuzz/fuzz_support.h"

namespace fuzzsupport {

// Each UTF-8 character read comes from at least one input byte and takes at
// most 4 bytes; a broken GBK byte becomes U+FFFD, 3 bytes.
inline std::size_t TextLimit(std::size_t inputSize) { return 4 * inputSize + 16; }

inline void WalkElement(CXmlElement& element, std::size_t inputSize, int depth, int& budget) {
    if (--budget < 0 || depth > 64) return;
    std::string text;
    element.GetText(text);
    FUZZ_CHECK(text.size() <= TextLimit(inputSize));
    element.GetValue();
    element.GetChild("date", false);
    auto children = element.GetChildren();
    const int count = children->GetCount();
    FUZZ_CHECK(count >= -1);
    for (int i = 0; i < count && budget > 0; ++i) {
        auto child = children->GetItem(i);
        FUZZ_CHECK(!child->IsEmpty());
        WalkElement(*child, inputSize, depth + 1, budget);
    }
    FUZZ_CHECK(children->GetItem(count)->IsEmpty());
}

inline void WalkDocument(const CXmlDocument& document, std::size_t inputSize) {
    auto root = document.GetRoot();
    FUZZ_CHECK(root->IsEmpty() == !document.IsOpen());
    int budget = 2000;
    if (!root->IsEmpty()) WalkElement(*root, inputSize, 0, budget);
    for (const char* xpath : {"//daily", "//divid", "//pool", "/*/*"}) {
        auto nodes = document.SelectNodes(xpath);
        FUZZ_CHECK(document.IsOpen() || nodes->GetCount() == -1);
    }
}

}  // namespace fuzzsupport
