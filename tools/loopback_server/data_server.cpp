/*
 * Answers the five data scripts from a DataFixture. Each request reaches Answer through a
 * per-script handler on the HttpServer. Answer parses the query, copies any scripted override and
 * builds UTF-8 XML from the fixture while holding mutex_. It then converts the XML to GBK behind
 * the gb2312 declaration, or replaces it with the override. SetFixture and Script can run on test
 * threads while requests are being served, because all three take mutex_. The static XML builders
 * need no server, so tests can build the expected text directly.
 */
#include "tools/loopback_server/data_server.h"

#include <cstdlib>
#include <sstream>

#include "platform/text_encoding.h"

namespace loopback {
namespace {

// Goes in front of every answer that is not a scripted raw body.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";

// Only &, < and > are escaped; quotes pass through, which is enough because values appear only as
// element text, never in attributes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Field(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + Escape(value) + "</" + name + ">";
}

std::string Field(const char* name, int value) { return Field(name, std::to_string(value)); }

// atoi turns a present but non-numeric value into 0, not into fallback: "frst=abc" gives 0, and so
// does "frst=".
int IntOr(const std::map<std::string, std::string>& query, const char* key, int fallback) {
    auto it = query.find(key);
    return it == query.end() ? fallback : std::atoi(it->second.c_str());
}

std::string ValueOf(const std::map<std::string, std::string>& query, const char* key) {
    auto it = query.find(key);
    return it == query.end() ? "" : it->second;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" is decoded only when two hex digits follow it; otherwise it is copied as is. "+" becomes a
// space. Example: "a%41+b%zz" gives "aA b%zz".
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

}  // namespace

// Pairs are split at '&' and then at the first '='. A pair without '=' maps to "", an empty pair
// ("a=1&&b=2") adds the key "", and a repeated key keeps its last value.
std::map<std::string, std::string> ParseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    std::stringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        size_t eq = pair.find('=');
        out[PercentDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1));
    }
    return out;
}

// One bad line empties the whole result, not just that line.
std::vector<BarLine> ParseBars(const std::string& lines) {
    return ParseBarLines(lines).value_or(std::vector<BarLine>{});
}

// Unlike ParseBars, this skips each line that does not yield a numeric date and five more words,
// and keeps the rest. Words after the sixth are ignored.
std::vector<Dividend> ParseDividends(const std::string& lines) {
    std::vector<Dividend> out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Dividend d;
        if (fields >> d.date >> d.songgu >> d.zhuanzheng >> d.paixi >> d.peigu >> d.ppeigu) out.push_back(d);
    }
    return out;
}

// The two auth elements are omitted when their value is 0. News items and hosts follow in fixture
// order.
std::string DataServer::LoginXml(const DataFixture& f) {
    std::string xml = "<login><auth>";
    if (f.latestClose) xml += Field("update", f.latestClose);
    if (f.cleanTo) xml += Field("cleanto", f.cleanTo);
    xml += "</auth><news>";
    for (const auto& n : f.news)
        xml += "<item>" + Field("popp", n.popp) + Field("vrsn", n.vrsn) + Field("titl", n.titl) +
               Field("addr", n.addr) + Field("text", n.text) + "</item>";
    xml += "</news><hosts>";
    for (const auto& h : f.hosts)
        xml += "<host>" + Field("nett", h.nett) + Field("addr", h.addr) + Field("cmnt", h.cmnt) + "</host>";
    return xml + "</hosts></login>";
}

// The comparison is strict: with pdate 20240102, a change dated 20240102 is not sent.
std::string DataServer::CodeXml(const DataFixture& f, int pdate) {
    std::string xml = "<codes>";
    for (const auto& c : f.codes)
        if (c.date > pdate)
            xml += "<stock>" + Field("date", c.date) + Field("market", c.market) + Field("code", c.code) +
                   Field("abbr", c.abbr) + Field("pinyin", c.pinyin) + Field("type", c.type) + "</stock>";
    return xml + "</codes>";
}

// key is market followed by code. The range is inclusive at both ends, and an unknown key gives an
// empty <dividends></dividends>.
std::string DataServer::DividXml(const DataFixture& f, const std::string& key, int first, int last) {
    std::string xml = "<dividends>";
    auto it = f.dividends.find(key);
    if (it != f.dividends.end())
        for (const auto& d : it->second)
            if (d.date >= first && d.date <= last)
                xml += "<divid>" + Field("date", d.date) + Field("songgu", d.songgu) +
                       Field("zhuanzheng", d.zhuanzheng) + Field("paixi", d.paixi) + Field("peigu", d.peigu) +
                       Field("ppeigu", d.ppeigu) + "</divid>";
    return xml + "</dividends>";
}

// This uses the same inclusive date filter and market+code key as DividXml. Values are copied as
// written in the bar text.
std::string DataServer::DailyXml(const DataFixture& f, const std::string& key, int first, int last) {
    std::string xml = "<dailies>";
    auto it = f.daily.find(key);
    if (it != f.daily.end())
        for (const auto& b : it->second)
            if (b.date >= first && b.date <= last)
                xml += "<daily>" + Field("date", b.date) + Field("open", b.open) + Field("high", b.high) +
                       Field("low", b.low) + Field("close", b.close) + Field("volume", b.volume) + "</daily>";
    return xml + "</dailies>";
}

// An unknown modl gives "<pools></pools>" with no <info> element.
std::string DataServer::PoolXml(const DataFixture& f, const std::string& kind) {
    std::string xml = "<pools>";
    auto it = f.pools.find(kind);
    if (it != f.pools.end()) {
        xml += "<info>" + Field("caption", it->second.caption) + "</info>";
        for (const auto& e : it->second.entries)
            xml += "<pool>" + Field("rank", e.rank) + Field("date", e.date) + Field("code", e.code) +
                   Field("abbr", e.abbr) + Field("capital", e.capital) + Field("pe", e.pe) + Field("pb", e.pb) +
                   Field("mpg", e.mpg) + Field("market", e.market) + "</pool>";
    }
    return xml + "</pools>";
}

DataServer::DataServer(DataFixture fixture, std::chrono::milliseconds deadline, uint16_t port)
    : http_(deadline, port), fixture_(std::move(fixture)) {
    // name is captured by value; the lambda captures this, so Answer runs on the server's
    // connection threads.
    for (const char* script : {"login.php", "code.php", "divid.php", "daily.php", "pool.php"}) {
        std::string name = script;
        http_.SetHandler("/" + name, [this, name](const HttpRequest& request) { return Answer(name, request); });
    }
}

// Unlike BaseUrl, there is no scheme, only address and port.
std::string DataServer::Host() const { return "127.0.0.1:" + std::to_string(http_.port()); }

void DataServer::SetFixture(DataFixture fixture) {
    std::lock_guard<std::mutex> lock(mutex_);
    fixture_ = std::move(fixture);
}

void DataServer::Script(const std::string& script, ScriptedAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[script] = std::move(answer);
}

void DataServer::ClearScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
}

// key joins mrkt and stck: "mrkt=SS&stck=600000" gives "SS600000". The defaults 0 and 99999999
// cover every yyyymmdd date. Only the five registered paths arrive here, so any script not named
// earlier falls through to pool.php.
HttpResponse DataServer::Answer(const std::string& script, const HttpRequest& request) {
    auto query = ParseQuery(request.query);
    std::string key = ValueOf(query, "mrkt") + ValueOf(query, "stck");
    int first = IntOr(query, "frst", 0);
    int last = IntOr(query, "last", 99999999);
    std::string xml;
    ScriptedAnswer scripted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = scripts_.find(script);
        // The override is copied under the lock so a concurrent Script or ClearScripts cannot
        // change it mid-answer.
        if (it != scripts_.end()) scripted = it->second;
        if (script == "login.php")
            xml = LoginXml(fixture_);
        else if (script == "code.php")
            xml = CodeXml(fixture_, IntOr(query, "pdate", 0));
        else if (script == "divid.php")
            xml = DividXml(fixture_, key, first, last);
        else if (script == "daily.php")
            xml = DailyXml(fixture_, key, first, last);
        else
            xml = PoolXml(fixture_, ValueOf(query, "modl"));
    }
    HttpResponse response;
    response.headers = {{"Content-Type", "text/xml; charset=gb2312"}};
    // A raw body is sent without the declaration or any conversion. If the GBK conversion fails,
    // the body is the declaration alone.
    response.body = scripted.rawBody ? *scripted.rawBody : kDeclaration + platform::Utf8ToGbk(xml).value_or("");
    // This only applies when the target is larger than the body, and it replaces a raw body too.
    // Example with 100: the declaration plus "<dailies>" is 50 bytes, one 36-byte <daily> makes
    // 86, a second makes 122, and resize cuts it to 100.
    if (scripted.oversizedBytes > response.body.size()) {
        // Still XML at the start, cut off before its end.
        std::string body = std::string(kDeclaration) + "<dailies>";
        while (body.size() < scripted.oversizedBytes) body += "<daily><date>20100104</date></daily>";
        body.resize(scripted.oversizedBytes);
        response.body = std::move(body);
    }
    // Without a scripted status, HttpResponse's own default stays. The delay is always copied; 0
    // means Serve does not sleep.
    if (scripted.status) response.status = *scripted.status;
    response.delay = scripted.delay;
    return response;
}

}  // namespace loopback
