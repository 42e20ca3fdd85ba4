// The parameters the updater is started with: from the update request
// block when there is one, else from its command line.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace updater {

using ParameterMap = std::map<std::string, std::string>;

// Parses the block's key=value text as it lies in the block (GBK) into
// UTF-8 parameters. A key runs from its line start to the first '=', so a
// line without '=' becomes the front of the next key; the value ends at the
// line's LF, less a CR just before it; the first occurrence of a key wins.
// Pairs that are not valid GBK are left out.
ParameterMap ParseRequestBlock(std::string_view gbk_text);

}  // namespace updater
