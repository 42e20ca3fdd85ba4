// The helper library loaded from the program directory, and FetchPage
// against the fake data server: answers, HTTP errors, a closed port, an
// oversized body, a NUL inside a body and calls from two threads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/page_client.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/xml/xml_setup.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace {

using loopback::DataServer;
using loopback::ScriptedAnswer;

// SetUp readies the XML layer, records shown messages instead of displaying them, and fixes the
// client identifier at 123456, which the login query is later checked against. TearDown undoes
// each step, so the next test starts with no library loaded and with the real directory and
// identifier.
class HelperLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        xml::InitXmlLayer();
        platform::InstallUserMessageService(&messages_);
        platform::SetClientIdentifierOverride(123456u);
    }
    void TearDown() override {
        fetch::FreeHelperLibrary();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        platform::SetClientIdentifierOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
    }
    // The override has to be set before loading, because the library is looked up in the program
    // directory only.
    bool LoadFrom(const std::filesystem::path& dir) {
        fetch::SetProgramDirectoryOverride(dir);
        return fetch::LoadHelperLibrary();
    }

    platform::RecordingMessageService messages_;
};

// The exact text shown tells a missing library apart from a library that lacks the function.
TEST_F(HelperLibraryTest, MissingLibraryOrFunctionEndsWithItsText) {
    testsupport::TempDir empty;
    EXPECT_FALSE(LoadFrom(empty.path()));
    EXPECT_EQ(messages_.ShownTexts(), std::vector<std::string>{"程序找不到动态链接库libquessa.so！"});

    // The working directory is never searched.
    testsupport::ScopedWorkingDir cwd(QUESSA_DIR);
    // The working directory holds the real library, yet loading from an empty program directory
    // still fails. FetchPage then returns empty text instead of fetching.
    messages_.Clear();
    EXPECT_FALSE(LoadFrom(empty.path()));
    EXPECT_EQ(fetch::FetchPage("http://127.0.0.1:1/"), "");

    messages_.Clear();
    // The library in this directory exports no GetHtml3, so loading stops at the function lookup
    // and shows the second message.
    EXPECT_FALSE(LoadFrom(NO_EXPORT_DIR));
    EXPECT_EQ(messages_.ShownTexts(), std::vector<std::string>{"动态链接库libquessa.so中找不到相应函数！"});
}

TEST_F(HelperLibraryTest, FetchesAnswersThroughTheLibrary) {
    ASSERT_TRUE(LoadFrom(QUESSA_DIR));
    EXPECT_TRUE(messages_.ShownTexts().empty());
    DataServer server{testsupport::DefaultFakeDataFixture()};

    // The overridden identifier appears as code=123456 in the logged query, and from=1 is always
    // added by LoginUrl.
    std::string text = fetch::FetchPage(fetch::LoginUrl(server.Host(), 1106, platform::ClientIdentifier()));
    CXmlDocument doc;
    ASSERT_TRUE(fetch::AcceptAnswer(text, doc));
    // These values come from the default fake fixture: an update date of 20100105 and two news
    // items.
    EXPECT_EQ(doc.GetRoot()->GetChild("auth", true)->GetChild("update", true)->GetValueInt(0), 20100105);
    auto news = doc.GetRoot()->GetChild("news", true)->GetChildren();
    ASSERT_EQ(news->GetCount(), 2);
    EXPECT_EQ(news->GetItem(0)->GetChild("titl", true)->GetValue(), "新版本发布");

    auto log = server.RequestsFor("login.php");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].query, "vrsn=1106&code=123456&from=1");

    // The range from 20100105 to 99999999 yields exactly one daily bar from the fixture. The same
    // document is refilled by the second AcceptAnswer.
    std::string daily = fetch::FetchPage(fetch::DailyUrl(server.Host(), 1106, 1, "SS", "600000", 20100105, 99999999));
    ASSERT_TRUE(fetch::AcceptAnswer(daily, doc));
    auto bars = doc.SelectNodes("//daily");
    ASSERT_EQ(bars->GetCount(), 1);
    EXPECT_FLOAT_EQ(bars->GetItem(0)->GetChild("close", true)->GetValueFloat(0), 10.4f);
}

TEST_F(HelperLibraryTest, FailuresGiveAnEmptyText) {
    ASSERT_TRUE(LoadFrom(QUESSA_DIR));
    DataServer server{testsupport::DefaultFakeDataFixture()};
    // Each script makes its page answer with a non-200 status, including the redirect 302, and
    // every one of them must give empty text.
    for (auto [script, status] : {std::pair{"login.php", 404}, {"code.php", 500}, {"pool.php", 302}}) {
        ScriptedAnswer answer;
        answer.status = status;
        server.Script(script, answer);
    }
    // /moved answers 301 with a Location pointing at login.php. The request count below shows that
    // following it would have added a second login request.
    server.http().SetResponse("/moved",
                              loopback::HttpResponse::Of(301, "", {{"Location", server.http().Url("/login.php")}}));

    EXPECT_EQ(fetch::FetchPage(fetch::LoginUrl(server.Host(), 1106, 1)), "");
    EXPECT_EQ(fetch::FetchPage(fetch::CodeUrl(server.Host(), 1106, 1, 0)), "");
    EXPECT_EQ(fetch::FetchPage(fetch::PoolUrl(server.Host(), 1106, 1, "vpool")), "");
    EXPECT_EQ(fetch::FetchPage(server.http().Url("/moved")), "");
    EXPECT_EQ(server.RequestsFor("login.php").size(), 1u);  // the redirect was not followed
    EXPECT_EQ(fetch::FetchPage(fetch::LoginUrl("", 1106, 1)), "");
    EXPECT_EQ(fetch::FetchPage(""), "");
    EXPECT_EQ(fetch::FetchPage("file:///etc/passwd"), "");

    // The server's port is closed once the server is destroyed at the end of the scope, so
    // connecting to it fails and gives empty text.
    int closedPort;
    {
        loopback::HttpServer gone;
        closedPort = gone.port();
    }
    EXPECT_EQ(fetch::FetchPage(fetch::LoginUrl("127.0.0.1:" + std::to_string(closedPort), 1106, 1)), "");
}

TEST_F(HelperLibraryTest, OversizedBodyIsCutAndANulEndsTheText) {
    ASSERT_TRUE(LoadFrom(QUESSA_DIR));
    DataServer server{testsupport::DefaultFakeDataFixture()};
    ScriptedAnswer big;
    // A 3 MiB body is larger than the page buffer, so the text is cut to exactly kPageBufferSize
    // bytes. The cut XML then fails acceptance.
    big.oversizedBytes = 3 * 1024 * 1024;
    server.Script("daily.php", big);
    std::string text = fetch::FetchPage(fetch::DailyUrl(server.Host(), 1106, 1, "SS", "600000", 0, 99999999));
    EXPECT_EQ(text.size(), static_cast<size_t>(fetch::kPageBufferSize));
    CXmlDocument doc;
    EXPECT_FALSE(fetch::AcceptAnswer(text, doc));

    ScriptedAnswer nul;
    // The explicit length of 33 keeps the NUL: 21 bytes of XML, the NUL, then 11 trailing bytes.
    // FetchPage returns only the 21 bytes before the NUL.
    nul.rawBody = std::string("<root><a>1</a></root>\0<trailing/>", 33);
    server.Script("divid.php", nul);
    EXPECT_EQ(fetch::FetchPage(fetch::DividUrl(server.Host(), 1106, 1, "SS", "600000", 0, 1)), "<root><a>1</a></root>");
}

TEST_F(HelperLibraryTest, TwoThreadsFetchAtOnce) {
    ASSERT_TRUE(LoadFrom(QUESSA_DIR));
    DataServer server{testsupport::DefaultFakeDataFixture()};
    // Delaying pool.php by 300 ms keeps that request in flight while the code request runs. Each
    // thread must still get its own whole answer.
    ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(300);
    server.Script("pool.php", slow);
    std::string pool, code;
    std::thread a([&] { pool = fetch::FetchPage(fetch::PoolUrl(server.Host(), 1106, 1, "vpool")); });
    std::thread b([&] { code = fetch::FetchPage(fetch::CodeUrl(server.Host(), 1106, 1, 20100104)); });
    a.join();
    b.join();
    CXmlDocument poolDoc, codeDoc;
    ASSERT_TRUE(fetch::AcceptPoolAnswer(pool, poolDoc));
    EXPECT_EQ(poolDoc.SelectNodes("//pool")->GetCount(), 2);
    ASSERT_TRUE(fetch::AcceptAnswer(code, codeDoc));
    EXPECT_EQ(codeDoc.GetRoot()->GetChildren()->GetCount(), 2);  // changes after pdate only
}

// FetchIntoBuffer is called directly with a 300 ms total timeout against a 20 s delay. It returns
// 0 well within 5 s. A null URL or a zero buffer size returns -1.
TEST(PageClient, GivesUpAfterItsTimeOut) {
    loopback::HttpServer server;
    loopback::HttpResponse slow = loopback::HttpResponse::Of(200, "late");
    slow.delay = std::chrono::seconds(20);
    server.SetResponse("/slow", slow);
    std::vector<char> buffer(64, '\0');
    auto start = std::chrono::steady_clock::now();
    fetch::PageClientOptions options;
    options.totalTimeoutMs = 300;
    EXPECT_EQ(fetch::FetchIntoBuffer(server.Url("/slow").c_str(), buffer.data(), 64, options), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(fetch::FetchIntoBuffer(nullptr, buffer.data(), 64), -1);
    EXPECT_EQ(fetch::FetchIntoBuffer("http://x/", buffer.data(), 0), -1);
}

}  // namespace
