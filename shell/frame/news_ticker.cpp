#include "shell/frame/news_ticker.h"

#include "platform/loopback_address.h"
#include "platform/process_launch.h"

namespace frame {

std::string WebAddressOrEmpty(const std::string& address) {
    return platform::IsOpenableWebAddress(address) ? address : std::string();
}

bool OpensWithoutClick(const std::string& address) { return platform::IsHttpsAddress(address); }

TickAction NewsTicker::Tick() {
    TickAction action;
    if (news_.empty()) return action;
    ++index_;
    if (index_ >= static_cast<int>(news_.size())) index_ = 0;
    const exchange::NewsRecord& entry = news_[index_];
    const std::string address = WebAddressOrEmpty(entry.addr);
    // A notice over plain http stays an ordinary entry: it opens on a click.
    const bool waitsForClick = !address.empty() && !OpensWithoutClick(address);
    if ((entry.popp & exchange::kNewsPopupFlag) == 0 || waitsForClick) {
        action.showTitle = true;
        action.title = entry.titl;
        return action;
    }
    // A pop-up notice is opened once and leaves the list; the button keeps
    // its text, and the next tick advances from the same index.
    action.popupAddress = address;
    news_.erase(news_.begin() + index_);
    if (index_ >= static_cast<int>(news_.size())) index_ = 0;
    return action;
}

ClickAction NewsTicker::Click(const std::string& homePage) const {
    ClickAction action;
    if (index_ < 0 || index_ >= static_cast<int>(news_.size())) {
        action.browserAddress = WebAddressOrEmpty(homePage);
        return action;
    }
    const exchange::NewsRecord& entry = news_[index_];
    action.message = entry.text;
    const std::string address = WebAddressOrEmpty(entry.addr);
    if (address.empty()) return action;
    if (entry.popp & exchange::kNewsBrowserFlag) {
        action.popupAddress = address;
    } else {
        action.browserAddress = address;
    }
    return action;
}

std::string ReportNote(const std::vector<exchange::NewsRecord>& news) {
    for (const exchange::NewsRecord& entry : news) {
        if (entry.vrsn == exchange::kReportNoteNews) return entry.addr;
    }
    return {};
}

}  // namespace frame
