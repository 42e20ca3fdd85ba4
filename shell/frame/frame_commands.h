// The commands of the menu bar and the main toolbar: ids, texts and prompts
// (status-bar line, line feed, tooltip label), the toolbar's order and its
// picture indexes. Plain data; the frame builds its actions from it.
#pragma once

#include <span>
#include <string>

namespace frame {

inline constexpr int kExitCommand = 57665;
inline constexpr int kAboutCommand = 57664;
inline constexpr int kQuickStartCommand = 32803;

struct FrameCommand {
    int id;
    const char* text;    // menu text; the label for toolbar-only commands
    const char* prompt;  // "status line\nlabel"; empty: no prompt
    int menuIcon;        // index into the small hot strip; -1: none
    bool checkable = false;
};

std::span<const FrameCommand> FrameCommands();
const FrameCommand* FindFrameCommand(int id);

// The action's object name: "ID_<id>", or the symbolic name where there is one.
std::string CommandObjectName(int id);
// The parts of a prompt before and after its line feed.
std::string PromptStatus(const FrameCommand& command);
std::string PromptLabel(const FrameCommand& command);

// Toolbar entries in order; id 0 is a separator.
struct ToolbarEntry {
    int id;
    int image;
    bool textBesideIcon;
};
std::span<const ToolbarEntry> ToolbarEntries();

inline constexpr int kToolbarImageCount = 15;

}  // namespace frame
