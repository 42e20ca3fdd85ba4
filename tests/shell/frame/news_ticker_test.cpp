/*
 * Tests the news ticker, which steps through a caller-owned vector of NewsRecord entries one Tick
 * at a time. On each tick it shows an ordinary title, or opens a pop-up notice and removes it from
 * that same vector; Click then turns the current entry into a message, a pop-up address or a
 * browser address. News builds lists from a letter pattern, and Describe flattens each TickAction
 * into a string so a run of ticks compares as one vector. Further tests cover the check for
 * opening without a click, the report-note lookup, the boss-key plan that remembers which windows
 * it hid, and the fixed frame texts and busy-animation counter.
 */
#include "shell/frame/news_ticker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/frame/boss_key_plan.h"
#include "shell/frame/frame_texts.h"

namespace {

using exchange::NewsRecord;

// One news entry per letter of `kinds`: 'n' ordinary, 'p' pop-up notice;
// titles and addresses are "t0", "https://n/0", ...
std::vector<NewsRecord> News(const std::string& kinds) {
    std::vector<NewsRecord> news;
    for (size_t i = 0; i < kinds.size(); ++i) {
        NewsRecord r;
        // Any letter other than 'p' gives an ordinary entry with popp 0.
        r.popp = kinds[i] == 'p' ? exchange::kNewsPopupFlag : 0;
        r.titl = "t" + std::to_string(i);
        r.addr = "https://n/" + std::to_string(i);
        news.push_back(r);
    }
    return news;
}

// What a tick did, as text: "title t1", "popup https://n/0" or "-".
std::string Describe(const frame::TickAction& a) {
    // A shown title wins over a pop-up address. An action with neither reads "-", which is how
    // ticks on an empty list, or on a list emptied of its notices, are expected to look.
    if (a.showTitle) return "title " + a.title;
    if (!a.popupAddress.empty()) return "popup " + a.popupAddress;
    return "-";
}

TEST(NewsTicker, TicksThroughTheListAndOpensPopupNoticesOnce) {
    struct Case {
        const char* name;
        const char* kinds;
        std::vector<std::string> ticks;
        size_t left;  // entries left after the ticks
    };
    // Tracing "notice last wraps": "np" shows t0, then opens and removes the notice at index 1.
    // The index then wraps back to t0, leaving one entry.
    const Case cases[] = {
        // name              kinds  ticks in order                                       left
        {"empty list", "", {"-", "-"}, 0},
        {"three ordinary", "nnn", {"title t0", "title t1", "title t2", "title t0"}, 3},
        // The removed notice's successor is skipped once: index 0 then advances to 1.
        {"notice first", "pnn", {"popup https://n/0", "title t2", "title t1", "title t2"}, 2},
        {"only a notice", "p", {"popup https://n/0", "-"}, 0},
        {"notice last wraps", "np", {"title t0", "popup https://n/1", "title t0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NewsRecord> news = News(c.kinds);
        // The ticker is given the test's own vector, and the left column checks its size
        // afterwards. So removals must land in this vector.
        frame::NewsTicker ticker(news);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.ticks.size(); ++i) seen.push_back(Describe(ticker.Tick()));
        EXPECT_EQ(seen, c.ticks);
        EXPECT_EQ(news.size(), c.left);
    }
}

// Click receives the home address and uses it only when no entry has been ticked to yet. Entries
// whose address is not a web address produce no popup or browser address. In those cases text is
// also empty, so message stays empty.
TEST(NewsTicker, ClickShowsTheTextThenOpensTheAddressWhereTheFlagSays) {
    struct Case {
        const char* name;
        int popp;
        const char* addr;
        const char* text;
        int ticks;
        const char* message;
        const char* popup;
        const char* browser;
    };
    const Case cases[] = {
        // name                 popp addr                   text   ticks message popup                browser
        {"before the first tick", 0, "https://a/x", "hi", 0, "", "", "https://www.home/"},
        {"text and browser", 0, "https://a/x", "hi", 1, "hi", "", "https://a/x"},
        {"text and popup", 1, "http://a/y", "hi", 1, "hi", "http://a/y", ""},
        {"no address", 0, "", "hi", 1, "hi", "", ""},
        // Server addresses that are no web address are never opened.
        {"file address", 0, "file:///etc/passwd", "", 1, "", "", ""},
        {"command text", 1, "calc.exe", "", 1, "", "", ""},
        {"relative address", 0, "/news/1", "", 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single default entry, with only popp, addr and text set per case.
        std::vector<NewsRecord> news(1);
        news[0].popp = c.popp;
        news[0].addr = c.addr;
        news[0].text = c.text;
        frame::NewsTicker ticker(news);
        // With zero ticks nothing is current, which is the case where Click falls back to the home
        // address.
        for (int i = 0; i < c.ticks; ++i) ticker.Tick();
        const frame::ClickAction a = ticker.Click("https://www.home/");
        EXPECT_EQ(a.message, c.message);
        EXPECT_EQ(a.popupAddress, c.popup);
        EXPECT_EQ(a.browserAddress, c.browser);
    }
}

// The first tick opens the only entry, a notice, and removes it. Click on the now empty list falls
// back to the home address, the same as before any tick.
TEST(NewsTicker, ClickAfterTheOnlyNoticeWentOpensTheHomePage) {
    std::vector<NewsRecord> news = News("p");
    frame::NewsTicker ticker(news);
    ticker.Tick();
    EXPECT_EQ(ticker.Click("https://www.home/").browserAddress, "https://www.home/");
}

// A pop-up notice that fails the address check is removed without opening anything. The tick
// reports "-", and only the ordinary entry t1 remains.
TEST(NewsTicker, PopupNoticeWithABadAddressStillLeavesTheList) {
    std::vector<NewsRecord> news = News("pn");
    news[0].addr = "javascript:alert(1)";
    frame::NewsTicker ticker(news);
    EXPECT_EQ(Describe(ticker.Tick()), "-");
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].titl, "t1");
}

TEST(NewsAddress, OnlyHttpsOpensWithoutAClick) {
    struct Case {
        const char* address;
        bool byItself;
    };
    const Case cases[] = {
        // address                  opens without a click
        {"https://n/notice", true},     {"HTTPS://n/notice", true},    {"http://n/notice", false},
        {"Http://n/notice", false},     {"https://", false},           {"https:/n", false},
        {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(frame::OpensWithoutClick(c.address), c.byItself);
    }
}

// An http notice with the pop-up flag is shown as a title like an ordinary entry and stays in the
// list. The click sends it to the browser unless kNewsBrowserFlag is also set, in which case it
// goes to the popup.
TEST(NewsTicker, HttpPopupNoticeOpensOnlyOnAClick) {
    struct Case {
        const char* name;
        int popp;
        const char* popup;    // opened by the click in the popup...
        const char* browser;  // ...or in the user's browser
    };
    const Case cases[] = {
        // name          popp                                             popup          browser
        {"to the browser", exchange::kNewsPopupFlag, "", "http://n/0"},
        {"to the popup", exchange::kNewsPopupFlag | exchange::kNewsBrowserFlag, "http://n/0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NewsRecord> news = News("pn");
        news[0].addr = "http://n/0";
        news[0].popp = c.popp;
        frame::NewsTicker ticker(news);
        EXPECT_EQ(Describe(ticker.Tick()), "title t0");  // shown, not opened
        EXPECT_EQ(news.size(), 2u);
        const frame::ClickAction click = ticker.Click("https://www.home/");
        EXPECT_EQ(click.popupAddress, c.popup);
        EXPECT_EQ(click.browserAddress, c.browser);
        EXPECT_EQ(Describe(ticker.Tick()), "title t1");
        EXPECT_EQ(Describe(ticker.Tick()), "title t0");  // still never opened by itself
    }
}

// ReportNote returns the addr of the first entry whose vrsn equals kReportNoteNews, or an empty
// string if none does. Entries 1 and 2 both match here, so entry 1's address is returned.
TEST(ReportNote, FirstEntryWithTheNoteIdOrEmpty) {
    std::vector<NewsRecord> news = News("nnn");
    EXPECT_EQ(frame::ReportNote(news), "");
    news[1].vrsn = exchange::kReportNoteNews;
    news[2].vrsn = exchange::kReportNoteNews;
    EXPECT_EQ(frame::ReportNote(news), "https://n/1");
}

// Press(true, ...) hides the shown windows and remembers their ids; Press(false, ...) shows again
// only the remembered ids still present, then forgets them. Here 1 and 2 are hidden; 2 has
// vanished and 3 was never hidden, so only 1 comes back.
TEST(BossKeyPlan, ShowsAgainOnlyTheWindowsItHid) {
    frame::BossKeyPlan plan;
    // Frame 1 and popup 2 are shown, popup 3 was closed by the user.
    const std::vector<frame::TopLevelWindow> before = {{1, true}, {2, true}, {3, false}};
    frame::BossKeyStep hide = plan.Press(true, before);
    EXPECT_FALSE(hide.show);
    EXPECT_EQ(hide.windows, (std::vector<frame::WindowId>{1, 2}));
    // Popup 2 went away meanwhile; 3 stays hidden.
    frame::BossKeyStep show = plan.Press(false, {{1, false}, {3, false}});
    EXPECT_TRUE(show.show);
    EXPECT_EQ(show.windows, (std::vector<frame::WindowId>{1}));
    // Nothing is remembered any more.
    EXPECT_TRUE(plan.Press(false, {{1, false}}).windows.empty());
}

TEST(FrameTexts, ShareTextAndBusyFrames) {
    // rfind with position 0 can only match at the start, so this is a starts-with check.
    EXPECT_EQ(frame::ShareClipboardText().rfind("『Veltram策略大师』的下载地址是:\r\n https://", 0), 0u);
    EXPECT_NE(frame::ShareClipboardText().find("/setup2.rar"), std::string::npos);
    // "/qstart.php" is 11 characters, so this compares the address's last 11 characters. A shorter
    // address would make substr throw std::out_of_range.
    EXPECT_EQ(frame::QuickStartAddress().substr(frame::QuickStartAddress().size() - 11), "/qstart.php");
    // Playing runs 1..20 and starts again at 1; a failed or idle frame plays on from 1.
    const int steps[][2] = {{1, 2}, {19, 20}, {20, 1}, {0, 1}};
    // Each pair is a current frame and the frame expected after it. 20 wraps to 1, and 0 also goes
    // to 1.
    for (const auto& s : steps) EXPECT_EQ(frame::NextBusyFrame(s[0]), s[1]) << s[0];
}

}  // namespace
