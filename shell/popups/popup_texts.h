// Fixed texts of the small windows.
#pragma once

namespace popups {

inline constexpr char kAboutProductName[] = "Veltram策略大师 2";
inline constexpr char kLegalNotice[] =
    "本软件提供的行情数据、技术指标与操盘策略仅供参考，不构成任何投资建议。"
    "股市有风险，投资需谨慎；据此操作，风险自担。\n\n"
    "操盘策略由计算机根据历史数据自动生成，历史表现不代表未来收益。\n\n"
    "本软件受著作权法保护。未经许可，不得复制、修改或传播本软件的任何部分。";

// The browser popup's caption before and after a page has its title.
inline constexpr char kHtmlViewCaption[] = "Veltram";
inline constexpr char kHtmlViewCaptionPrefix[] = "Veltram - ";

}  // namespace popups
