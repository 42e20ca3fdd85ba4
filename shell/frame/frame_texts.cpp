/*
 * Builds the share and quick-start texts from the platform's fixed addresses. The message text
 * embeds the clipboard text, so the two always agree, and both break lines with CRLF.
 */
#include "shell/frame/frame_texts.h"

#include "platform/fixed_addresses.h"

namespace frame {

std::string ShareClipboardText() {
    return std::string("『Veltram策略大师』的下载地址是:\r\n ") + platform::kFullInstallerUrl;
}

std::string ShareMessageText() {
    return "以下内容已经复制到剪贴板，请粘贴到QQ等聊天工具发送给您的朋友：\r\n\r\n" + ShareClipboardText();
}

std::string QuickStartAddress() { return std::string(platform::kWebSiteUrl) + "/qstart.php"; }

}  // namespace frame
