// Whether the embedded browser can start in this process. Asked before its
// module is loaded, so a browser that would refuse to run costs nothing.
#pragma once

// False where the embedded browser cannot start: as root with its sandbox
// on, which the browser refuses.
bool EmbeddedBrowserCanStart();
