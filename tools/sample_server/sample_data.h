// The sample data server's data: a few dozen stocks and two indices with
// daily bars, dividends, news, a server list and stock pools, all made up
// and generated the same way on every run.
#pragma once

#include <string>
#include <vector>

#include "tools/loopback_server/data_server.h"

namespace sample {

struct SampleStock {
    const char* market;
    const char* code;
    const char* abbr;
    const char* pinyin;
    int type;  // PTYPE: 0 index, 1 share
};

const std::vector<SampleStock>& SampleStocks();

// The newest trading day of the sample bars.
inline constexpr int kSampleLatestClose = 20261211;
inline constexpr int kSampleBarCount = 1000;

// The whole answer data; host is the server's own address for its server list.
loopback::DataFixture SampleFixture(const std::string& host);

}  // namespace sample
