// The frame's news ticker and news button over the server's news list, as
// plain logic: each tick and each click says what the frame is to show or
// open, and the window only carries it out.
#pragma once

#include <string>
#include <vector>

#include "exchange/sync/exchange_state.h"

namespace frame {

struct TickAction {
    bool showTitle = false;  // put `title` on the news button
    std::string title;
    std::string popupAddress;  // open in the browser popup (a pop-up notice over https)
};

struct ClickAction {
    std::string message;         // shown in a box first when not empty
    std::string popupAddress;    // then opened in the browser popup...
    std::string browserAddress;  // ...or in the user's browser
};

class NewsTicker {
public:
    // The list is the process-wide news list; the ticker removes pop-up
    // notices from it once they were opened.
    explicit NewsTicker(std::vector<exchange::NewsRecord>& news) : news_(news) {}

    // One 10-second tick.
    TickAction Tick();
    // A click on the news button; `homePage` serves when no entry is named.
    ClickAction Click(const std::string& homePage) const;

    int Index() const { return index_; }

private:
    std::vector<exchange::NewsRecord>& news_;
    int index_ = -1;
};

// The address of the first entry with the report-note id; empty when none.
std::string ReportNote(const std::vector<exchange::NewsRecord>& news);

// Server addresses that are no absolute web address are dropped (empty).
std::string WebAddressOrEmpty(const std::string& address);

// Whether a news address may open by itself, without a click: only over
// https. The news comes over plain http, and a page pushed into that answer
// must not load unasked.
bool OpensWithoutClick(const std::string& address);

}  // namespace frame
