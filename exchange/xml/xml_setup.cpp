/*
 * Runs libxml2's one-time set-up once per process, even when several threads call it at the same
 * time.
 */
#include "exchange/xml/xml_setup.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <mutex>

namespace xml {
namespace {

// Returning null makes every load of an external entity or DTD fail instead of reading a file or
// URL.
xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

}  // namespace

void InitXmlLayer() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Both spellings of the declared name are mapped to the GBK decoder.
        xmlAddEncodingAlias("GBK", "GB2312");
        xmlAddEncodingAlias("GBK", "gb2312");
        xmlSetExternalEntityLoader(RefuseExternalResource);
    });
}

}  // namespace xml
