/*
 * Tests ShowPageSomeWay, which tries a list of page showers in order until one shows the address.
 * When none does, it writes one line to standard error naming the address and the collected
 * reasons. FakeWay builds a PageShower that records every call in a shared vector and reports a
 * fixed reason on failure. This lets the tests check the order of calls, where trying stops, and
 * the wording of the error line.
 */
#include "shell/frame/page_fallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A way that shows the page or gives the reason, and notes each call.
struct FakeWay {
    bool shows;
    std::string why;
    std::vector<std::string>* calls;
    frame::PageShower Shower(const char* name) const {
        // The lambda captures a copy of the FakeWay, so it does not depend on the FakeWay object
        // living on. Only the calls vector it points to must outlive the shower.
        return [*this, name](const std::string& url, std::string* whyNot) {
            calls->push_back(std::string(name) + " " + url);
            // The reason is written only on failure, and only when the caller passed somewhere to
            // put it.
            if (!shows && whyNot != nullptr) *whyNot = why;
            return shows;
        };
    }
};

TEST(PageFallback, OpenerOnlyWhenThePopupCannotAndALineWhenNeitherCan) {
    const std::string url = "https://veltram.example/qstart.php";
    const std::string root = "the embedded browser cannot start as root";
    const std::string missing = "/usr/bin/xdg-open is missing";
    const std::string refused = "the address is not an openable web address";
    struct Case {
        const char* label;
        bool popupShows;
        std::string popupWhy;
        bool openerShows;
        std::string openerWhy;
        bool shown;
        std::vector<std::string> calls;
        std::string said;  // on standard error
    };
    // Two different reasons are joined with " and ", and identical reasons appear once. When no
    // way gives a reason, a fixed sentence takes their place. Trying stops at the first way that
    // shows the page.
    const Case cases[] = {
        // label          popup          opener          shown  calls                          said
        {"popup", true, "", true, "", true, {"popup " + url}, ""},
        {"opener", false, root, true, "", true, {"popup " + url, "opener " + url}, ""},
        {"neither",
         false,
         root,
         false,
         missing,
         false,
         {"popup " + url, "opener " + url},
         "tarnwick: cannot show " + url + ": " + root + " and " + missing + "\n"},
        {"same reason",
         false,
         refused,
         false,
         refused,
         false,
         {"popup " + url, "opener " + url},
         "tarnwick: cannot show " + url + ": " + refused + "\n"},
        {"no reasons",
         false,
         "",
         false,
         "",
         false,
         {"popup " + url, "opener " + url},
         "tarnwick: cannot show " + url + ": nothing here can show a web page\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> calls;
        const FakeWay popup{c.popupShows, c.popupWhy, &calls};
        const FakeWay opener{c.openerShows, c.openerWhy, &calls};
        ::testing::internal::CaptureStderr();
        const bool shown = frame::ShowPageSomeWay(url, {popup.Shower("popup"), opener.Shower("opener")});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(PageFallback, TheLineStaysOneLineAndAnEmptyWayIsPassedOver) {
    std::vector<std::string> calls;
    const FakeWay opener{false, "/usr/bin/xdg-open is missing", &calls};
    ::testing::internal::CaptureStderr();
    // The default-constructed PageShower is empty and is passed over without a call, so only the
    // opener is recorded. The newline and carriage return in the address each print as '?',
    // keeping the message on one line.
    EXPECT_FALSE(frame::ShowPageSomeWay("https://a/\n\rb", {frame::PageShower(), opener.Shower("opener")}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tarnwick: cannot show https://a/??b: /usr/bin/xdg-open is missing\n");
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
