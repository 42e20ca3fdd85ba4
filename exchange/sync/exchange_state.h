// What the server check learns and later parts read: the server's latest
// close date, the clean-to date, the news and the server list. Written only
// by the server check while the start page is shown, so no lock; the
// clean-to date is atomic, since the clean worker and the window thread read
// it whenever a server check may be writing it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace exchange {

struct NewsRecord {
    int popp = 0;  // 2: pop-up notice shown once; 1: open in the browser popup
    int vrsn = 0;  // item identifier; 9999 carries the report note
    std::string titl;
    std::string addr;
    std::string text;
};

inline constexpr int kNewsPopupFlag = 2;
inline constexpr int kNewsBrowserFlag = 1;
inline constexpr int kReportNoteNews = 9999;

struct HostRecord {
    int nett = 0;
    std::string addr;
    std::string cmnt;
};

}  // namespace exchange

extern int g_LatestCloseDate;
extern std::atomic<int> g_CleanToDate;
extern std::vector<exchange::NewsRecord> g_NewsList;
extern std::vector<exchange::HostRecord> g_HostList;
