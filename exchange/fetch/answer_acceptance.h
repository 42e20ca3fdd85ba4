// Whether a fetched answer goes on to the workers: the text is trimmed of
// spaces, tabs and line ends, then parsed as GBK XML.
#pragma once

#include <string_view>

#include "exchange/xml/xml_document.h"

namespace fetch {

std::string_view TrimAnswer(std::string_view text);

// login.php, code.php, divid.php, daily.php: 10 bytes or fewer after
// trimming is no answer; a longer text must parse.
bool AcceptAnswer(std::string_view text, CXmlDocument& document);

// pool.php: only an empty trimmed text is no answer; the rest must parse.
bool AcceptPoolAnswer(std::string_view text, CXmlDocument& document);

}  // namespace fetch
