// The XML layer on a file (a strategy file): the input is written to disk
// and opened, following its own encoding declaration.
#include <unistd.h>

#include <fstream>
#include <string>

#include "exchange/xml/xml_setup.h"
#include "fuzz/xml_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    xml::InitXmlLayer();
    static const std::string path = "/tmp/tarnwick-xml-file-fuzz-" + std::to_string(::getpid()) + ".xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CXmlDocument document;
    const bool parsed = document.Open(path);
    FUZZ_CHECK(parsed == document.IsOpen());
    FUZZ_CHECK(document.GetPath() == path);
    fuzzsupport::WalkDocument(document, size);
    return 0;
}
