#include "tests/support/fake_data_fixture.h"

namespace testsupport {

using loopback::ParseBars;
using loopback::ParseDividends;

loopback::DataFixture DefaultFakeDataFixture() {
    loopback::DataFixture f;
    f.latestClose = 20100105;
    f.cleanTo = 20091231;
    f.news = {{2, 1, "新版本发布", "http://127.0.0.1/news1.html", ""}, {1, 9999, "报告说明", "", "策略仅供参考"}};
    f.hosts = {{1, "127.0.0.1:1", "电信服务器"}, {2, "127.0.0.1:2", "网通服务器"}};
    f.codes = {{20100104, "SS", "600000", "浦发银行", "PFYH", "1"},
               {20100105, "SZ", "000001", "平安银行", "PAYH", "1"},
               {20100105, "SZ", "000002", "万科Ａ", "WKA", "1"}};
    // Keys join market and code; SS600000 has two bars, SZ000001 one, and the third listed code
    // none.
    f.daily["SS600000"] = ParseBars(
        "20100104 10.00 10.50 9.80 10.20 12000\n"
        "20100105 10.20 10.60 10.10 10.40 13000\n");
    f.daily["SZ000001"] = ParseBars("20100105 20.00 20.50 19.80 20.10 5000\n");
    f.dividends["SS600000"] = ParseDividends("20090615 0 0 1.5 0 0\n");
    f.pools["vpool"] = {"价值模型股票池",
                        {{"1", "20100104", "600000", "浦发银行", "1000000", "12.5", "2.1", "0.35", "SS"},
                         {"2", "20100105", "000001", "平安银行", "800000", "15.0", "1.8", "0.20", "SZ"}}};
    return f;
}

}  // namespace testsupport
