// A data server for tests: login.php, code.php, divid.php, daily.php and
// pool.php answered in GBK XML (declared gb2312) from fixture data, on a
// loopback HttpTestServer. Each script can be overridden: status, raw body,
// delay, or an oversized body.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bar_lines.h"
#include "tests/support/http_test_server.h"

namespace testsupport {

using FakeBar = BarLine;  // the values as the server writes them

struct FakeDividend {
    int date = 0;
    std::string songgu, zhuanzheng, paixi, peigu, ppeigu;
};

struct FakeCodeChange {
    int date = 0;
    std::string market, code, abbr, pinyin, type;  // UTF-8; sent as GBK
};

struct FakeNews {
    int popp = 0;
    int vrsn = 0;
    std::string titl, addr, text;
};

struct FakeHost {
    int nett = 0;
    std::string addr, cmnt;
};

struct FakePoolEntry {
    std::string rank, date, code, abbr, capital, pe, pb, mpg, market;
};

struct FakePool {
    std::string caption;
    std::vector<FakePoolEntry> entries;
};

struct FakeDataFixture {
    int latestClose = 0;  // auth/update; 0 leaves the element out
    int cleanTo = 0;      // auth/cleanto; 0 leaves the element out
    std::vector<FakeNews> news;
    std::vector<FakeHost> hosts;
    std::vector<FakeCodeChange> codes;                  // answered when date > pdate
    std::map<std::string, std::vector<FakeBar>> daily;  // key market + code ("SS600000")
    std::map<std::string, std::vector<FakeDividend>> dividends;
    std::map<std::string, FakePool> pools;  // key modl ("vpool")
};

// Bars from text, one a line: "20240102 10.00 10.50 9.80 10.20 12000"; none
// when a line is not a bar.
std::vector<FakeBar> ParseBars(const std::string& lines);
// Dividends from text, one a line: "date songgu zhuanzheng paixi peigu ppeigu".
std::vector<FakeDividend> ParseDividends(const std::string& lines);

// Two stocks with a few bars and a dividend, news, two hosts, code changes and one pool.
FakeDataFixture DefaultFakeDataFixture();

// A per-script override of the fixture answer.
struct ScriptedAnswer {
    std::optional<int> status;
    std::optional<std::string> rawBody;  // sent as is, instead of the fixture answer
    std::chrono::milliseconds delay{0};
    std::size_t oversizedBytes = 0;  // pads the answer to this size (unterminated XML)
};

class FakeDataServer {
public:
    // port 0: an ephemeral port.
    explicit FakeDataServer(FakeDataFixture fixture = DefaultFakeDataFixture(),
                            std::chrono::milliseconds deadline = std::chrono::seconds(60), uint16_t port = 0);

    // The value for the HOST setting: "127.0.0.1:<port>".
    std::string Host() const;
    HttpTestServer& http() { return http_; }

    void SetFixture(FakeDataFixture fixture);
    // script: "login.php", "code.php", "divid.php", "daily.php" or "pool.php".
    void Script(const std::string& script, ScriptedAnswer answer);
    void ClearScripts();

    std::vector<HttpRequest> RequestsFor(const std::string& script) const { return http_.RequestsFor("/" + script); }

    // The fixture answers as UTF-8 XML text (tests compare with them).
    static std::string LoginXml(const FakeDataFixture& f);
    static std::string CodeXml(const FakeDataFixture& f, int pdate);
    static std::string DividXml(const FakeDataFixture& f, const std::string& key, int first, int last);
    static std::string DailyXml(const FakeDataFixture& f, const std::string& key, int first, int last);
    static std::string PoolXml(const FakeDataFixture& f, const std::string& kind);

private:
    HttpResponse Answer(const std::string& script, const HttpRequest& request);

    HttpTestServer http_;
    mutable std::mutex mutex_;
    FakeDataFixture fixture_;
    std::map<std::string, ScriptedAnswer> scripts_;
};

// Query values of a request, percent-decoded.
std::map<std::string, std::string> ParseQuery(const std::string& query);

}  // namespace testsupport
