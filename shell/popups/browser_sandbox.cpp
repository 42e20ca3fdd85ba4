/*
 * Only root can be refused. Root passes when the sandbox is switched off through either
 * environment variable.
 */
#include "shell/popups/browser_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

bool EmbeddedBrowserCanStart() {
    if (geteuid() != 0) return true;
    const char* disabled = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (disabled != nullptr && std::strcmp(disabled, "1") == 0) return true;
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The flag is found anywhere in the flags text.
    return flags != nullptr && std::strstr(flags, "--no-sandbox") != nullptr;
}
