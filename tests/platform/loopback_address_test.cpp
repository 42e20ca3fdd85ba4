/*
 * IsLoopbackHttpAddress accepts only an http address, in any letter case, whose host is a 127
 * address, localhost or [::1], with an optional numeric port and no user part.
 * IsHttpsOrLoopbackAddress also accepts any https address that names a host.
 */
#include "platform/loopback_address.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LoopbackAddress, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* address;
        bool loopbackHttp;
        bool httpsOrLoopback;
    };
    const Case cases[] = {
        // address                                   loopback http  https or loopback
        {"http://127.0.0.1:8080/2/md5list.txt", true, true},
        {"http://127.3.4.5/x", true, true},
        {"HTTP://localhost/2/md5list.txt", true, true},
        {"http://[::1]:81/x", true, true},
        {"http://127.0.0.1", true, true},
        {"http://127.0.0.1?x=1", true, true},
        {"http://update.example/2/md5list.txt", false, false},
        {"http://127.0.0.1.example/x", false, false},
        {"http://127.0.0.1@update.example/x", false, false},
        {"http://user@127.0.0.1/x", false, false},
        {"http://127.0.0.1\\@update.example/x", false, false},
        {"http://128.0.0.1/x", false, false},
        {"http://[::2]/x", false, false},
        {"http://[::1/x", false, false},
        {"http://127.0.0.1:/x", false, false},
        {"http://127.0.0.1:80x/x", false, false},
        {"http://?x", false, false},
        {"http://127.0.0.1/a b", false, false},
        {"https://update.example/2/md5list.txt", false, true},
        {"HTTPS://update.example/x", false, true},
        {"https:///x", false, false},
        {"ftp://127.0.0.1/x", false, false},
        {"file:///tmp/md5list.txt", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsLoopbackHttpAddress(c.address), c.loopbackHttp);
        EXPECT_EQ(IsHttpsOrLoopbackAddress(c.address), c.httpsOrLoopback);
    }
}
