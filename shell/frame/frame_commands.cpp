/*
 * Holds the frame's command table and toolbar order as static arrays and answers lookups over
 * them. Every returned span or pointer refers into these arrays and stays valid for the program's
 * life. The frame makes one action per FrameCommand and places toolbar entries in kToolbar order;
 * each entry's image indexes a picture strip.
 */
#include "shell/frame/frame_commands.h"

#include <algorithm>
#include <cstring>

namespace frame {

namespace {

// Fields left out take their defaults, so commands without a fifth value are not checkable. A
// menuIcon of -1 gives no menu picture.
const FrameCommand kCommands[] = {
    // id  text  prompt  menu icon  checkable
    {32864, "参数设置", "设置策略生成平台的各项参数\n参数设置", 10},
    {57665, "退出", "退出应用程序\n退出", 9},
    {32856, "价值模型股票池", "根据量化选股模型得到的价值模型股票池\n价值模型票池", -1},
    {32857, "股票池精选", "根据量化选股模型深度筛选后得到的价值模型票池\n价值模型票池精选", -1},
    {32859, "成长模型股票池", "根据量化选股模型得到的成长模型股票池\n成长模型票池", -1},
    {32860, "股票池精选", "根据量化选股模型深度筛选后得到的成长模型票池\n成长模型票池精选", -1},
    {32799, "操盘信号", "切换显示操盘信号\n操盘信号", -1, true},
    {32780, "MA", "", -1, true},
    {32781, "BOLL", "", -1, true},
    {32805, "VOL", "", -1, true},
    {32782, "CCI", "", -1, true},
    {32783, "KDJ", "", -1, true},
    {32784, "MACD", "", -1, true},
    {32785, "RSI", "", -1, true},
    {32809, "价格复权", "当前股票价格向前复权\n复权", 5, true},
    {32797, "生成操盘策略", "打开操盘策略生成平台\n生成操盘策略", 0},
    {32807, "查看策略报告", "查看当前股票的操盘策略报告\n策略报告", 6},
    {32835, "设为自选股", "设置当前股票为自选股\n设为自选股", -1},
    {32831, "日线数据清理", "清除本地自选股最近几天的日线数据\n日线数据清理", -1},
    {32848, "导出操盘策略", "导出操盘策略到文件中\n导出操盘策略", -1},
    {32849, "导入操盘策略", "从文件中导入操盘策略\n导入操盘策略", -1},
    {32803, "使用说明", "打开使用说明网页\n使用说明", 7},
    {32802, "咨询与反馈", "传递信息给Veltram操盘网\n反馈", 8},
    {57664, "关于 Veltram", "显示程序信息、版本号和版权\n关于", 11},
    // Toolbar only.
    {32789, "放大", "放大股票K线\n放大", -1},
    {32790, "缩小", "缩小股票K线\n缩小", -1},
    {32791, "左移", "左移股票K线\n左移", -1},
    {32792, "右移", "右移股票K线\n右移", -1},
    {32828, "上一股票", "转到自选股上一股票\n上一股票", -1},
    {32829, "下一股票", "转到自选股下一股票\n下一股票", -1},
};

// Sixteen entries, four of them separators. Images 0 to 13 are used, so strip picture 14 appears
// in no entry. Every non-zero id must also be in kCommands, because the frame looks its action up
// with at().
const ToolbarEntry kToolbar[] = {
    // id   image  label beside the icon
    {32797, 0, true},  {32807, 6, true}, {0, 0, false},      {32789, 1, false},  {32790, 2, false}, {32791, 3, false},
    {32792, 4, false}, {0, 0, false},    {32828, 12, false}, {32829, 13, false}, {0, 0, false},     {32809, 5, true},
    {0, 0, false},     {32803, 7, true}, {32802, 8, true},   {57665, 9, true},
};

}  // namespace

std::span<const FrameCommand> FrameCommands() { return kCommands; }

// Linear search; the first match wins, and an unknown id gives nullptr.
const FrameCommand* FindFrameCommand(int id) {
    const auto it =
        std::find_if(std::begin(kCommands), std::end(kCommands), [id](const FrameCommand& c) { return c.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::string CommandObjectName(int id) {
    // Only the about command gets a symbolic name. Every other id is written in decimal, e.g.
    // 32797 gives "ID_32797".
    if (id == kAboutCommand) return "ID_APP_ABOUT";
    return "ID_" + std::to_string(id);
}

std::string PromptStatus(const FrameCommand& command) {
    // The text before the first line feed: "退出应用程序\n退出" gives "退出应用程序". A prompt without a line
    // feed is returned whole, and an empty prompt gives an empty string.
    const char* feed = std::strchr(command.prompt, '\n');
    return feed ? std::string(command.prompt, feed) : std::string(command.prompt);
}

std::string PromptLabel(const FrameCommand& command) {
    // The text after the first line feed. The indicator commands have empty prompts, so this gives
    // "", and the frame then sets no tooltip or status tip.
    const char* feed = std::strchr(command.prompt, '\n');
    return feed ? std::string(feed + 1) : std::string();
}

std::span<const ToolbarEntry> ToolbarEntries() { return kToolbar; }

}  // namespace frame
