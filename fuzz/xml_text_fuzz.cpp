// The XML layer on a server answer: any GBK text parses or is refused, and
// a parsed one reads without any text growing beyond its input.
#include "exchange/xml/xml_setup.h"
#include "fuzz/xml_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    xml::InitXmlLayer();
    CXmlDocument document;
    const bool parsed = document.LoadXml(fuzzsupport::AsText(data, size));
    FUZZ_CHECK(parsed == document.IsOpen());
    fuzzsupport::WalkDocument(document, size);
    return 0;
}
