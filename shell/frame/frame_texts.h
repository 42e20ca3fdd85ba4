// Fixed texts of the main frame that are more than a literal.
#pragma once

#include <string>

namespace frame {

inline constexpr char kFrameTitle[] = "Veltram";

// The text the share button puts on the clipboard.
std::string ShareClipboardText();
// The box that tells the user what is on the clipboard.
std::string ShareMessageText();
// The quick-start page on the web site.
std::string QuickStartAddress();

// Busy animation: frame 0 failed, 1 idle, 2 to 20 activity; playing runs
// frames 1 to 20 and starts again at 1.
inline constexpr int kBusyFrameCount = 21;
inline constexpr int kBusyFailedFrame = 0;
inline constexpr int kBusyIdleFrame = 1;
inline int NextBusyFrame(int frame) { return frame + 1 >= kBusyFrameCount || frame < 1 ? 1 : frame + 1; }

}  // namespace frame
