// The port file of the loopback servers run as programs (the sample data
// server, the tests' update server): where a script finds the address they
// listen on.
#pragma once

#include <string>

namespace loopback {

// Writes "address\n" to path in one step: into a new file beside it, made
// by mkstemp (never an existing name, never through a symlink), which is
// then renamed over path. A reader sees the whole line or no file.
bool WritePortFile(const std::string& path, const std::string& address);

}  // namespace loopback
