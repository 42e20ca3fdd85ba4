// The small data set most server tests start from.
#pragma once

#include "tools/loopback_server/data_server.h"

namespace testsupport {

// Two stocks with a few bars and a dividend, news, two hosts, code changes and one pool.
loopback::DataFixture DefaultFakeDataFixture();

}  // namespace testsupport
