// A data server on loopback: login.php, code.php, divid.php, daily.php and
// pool.php answered in GBK XML (declared gb2312) from fixture data, on an
// HttpServer. The sample server serves made-up data through it, the tests
// their own. Each script can be overridden: status, raw body,
// delay, or an oversized body.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/loopback_server/bar_lines.h"
#include "tools/loopback_server/http_server.h"

namespace loopback {

struct Dividend {
    int date = 0;
    std::string songgu, zhuanzheng, paixi, peigu, ppeigu;
};

struct CodeChange {
    int date = 0;
    std::string market, code, abbr, pinyin, type;  // UTF-8; sent as GBK
};

struct News {
    int popp = 0;
    int vrsn = 0;
    std::string titl, addr, text;
};

struct ListedHost {
    int nett = 0;
    std::string addr, cmnt;
};

struct PoolEntry {
    std::string rank, date, code, abbr, capital, pe, pb, mpg, market;
};

struct Pool {
    std::string caption;
    std::vector<PoolEntry> entries;
};

struct DataFixture {
    int latestClose = 0;  // auth/update; 0 leaves the element out
    int cleanTo = 0;      // auth/cleanto; 0 leaves the element out
    std::vector<News> news;
    std::vector<ListedHost> hosts;
    std::vector<CodeChange> codes;                      // answered when date > pdate
    std::map<std::string, std::vector<BarLine>> daily;  // key market + code ("SS600000")
    std::map<std::string, std::vector<Dividend>> dividends;
    std::map<std::string, Pool> pools;  // key modl ("vpool")
};

// Bars from text, one a line: "20240102 10.00 10.50 9.80 10.20 12000"; none
// when a line is not a bar.
std::vector<BarLine> ParseBars(const std::string& lines);
// Dividends from text, one a line: "date songgu zhuanzheng paixi peigu ppeigu".
std::vector<Dividend> ParseDividends(const std::string& lines);

// A per-script override of the fixture answer.
struct ScriptedAnswer {
    std::optional<int> status;
    std::optional<std::string> rawBody;  // sent as is, instead of the fixture answer
    std::chrono::milliseconds delay{0};
    std::size_t oversizedBytes = 0;  // pads the answer to this size (unterminated XML)
};

class DataServer {
public:
    // port 0: an ephemeral port.
    explicit DataServer(DataFixture fixture = {}, std::chrono::milliseconds deadline = std::chrono::seconds(60),
                        uint16_t port = 0);

    // The value for the HOST setting: "127.0.0.1:<port>".
    std::string Host() const;
    HttpServer& http() { return http_; }

    void SetFixture(DataFixture fixture);
    // script: "login.php", "code.php", "divid.php", "daily.php" or "pool.php".
    void Script(const std::string& script, ScriptedAnswer answer);
    void ClearScripts();

    std::vector<HttpRequest> RequestsFor(const std::string& script) const { return http_.RequestsFor("/" + script); }

    // The fixture answers as UTF-8 XML text (tests compare with them).
    static std::string LoginXml(const DataFixture& f);
    static std::string CodeXml(const DataFixture& f, int pdate);
    static std::string DividXml(const DataFixture& f, const std::string& key, int first, int last);
    static std::string DailyXml(const DataFixture& f, const std::string& key, int first, int last);
    static std::string PoolXml(const DataFixture& f, const std::string& kind);

private:
    HttpResponse Answer(const std::string& script, const HttpRequest& request);

    HttpServer http_;
    mutable std::mutex mutex_;
    DataFixture fixture_;
    std::map<std::string, ScriptedAnswer> scripts_;
};

// Query values of a request, percent-decoded.
std::map<std::string, std::string> ParseQuery(const std::string& query);

}  // namespace loopback
