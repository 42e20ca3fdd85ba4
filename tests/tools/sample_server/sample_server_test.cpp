// The sample data server as a program: started as scripts/run starts it,
// asked for its md5 list, then ended with SIGTERM.
#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

extern char** environ;

namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

long Status(const std::string& url) {
    long status = 0;
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

// The sample server with the given arguments, its standard output on a pipe.
class SampleServer {
public:
    explicit SampleServer(const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<std::string> words{SAMPLE_SERVER};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (::posix_spawn(&pid_, SAMPLE_SERVER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
    }
    ~SampleServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // The first line it prints (its address); "" when none comes in time.
    std::string Address() {
        std::string text;
        char c;
        while (text.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0 || ::read(out_, &c, 1) != 1) return "";
            text += c;
        }
        text.pop_back();
        return text;
    }

    // Its wait status once it has ended; -1 when it is still running after
    // the time-out.
    int WaitForEnd(std::chrono::seconds timeout) {
        const pid_t pid = pid_;
        auto ended = std::async(std::launch::async, [pid] {
            int status = 0;
            return ::waitpid(pid, &status, 0) == pid ? status : -1;
        });
        if (ended.wait_for(timeout) != std::future_status::ready) {
            ::kill(pid_, SIGKILL);
            ended.wait();
            pid_ = -1;
            return -1;
        }
        pid_ = -1;
        return ended.get();
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// Any number of hours serves, at most a week; what would overflow the
// deadline does not stop the server at once. Without a deadline (as
// scripts/run starts it) it serves until the signal.
TEST(SampleServer, ServesForTheHoursGivenOrWithoutDeadline) {
    const std::vector<std::vector<std::string>> cases = {
        {"--hours", "1"},  {"--hours", "168"}, {"--hours", "3000000"}, {"--hours", "9223372036854775807"},
        {"--no-deadline"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        SampleServer server(arguments);
        ASSERT_GT(server.pid(), 0);
        const std::string address = server.Address();
        ASSERT_FALSE(address.empty());
        EXPECT_EQ(Status("http://" + address + "/2/md5list.txt"), 200);

        ASSERT_EQ(::kill(server.pid(), SIGTERM), 0);
        const int status = server.WaitForEnd(std::chrono::seconds(10));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(SampleServer, HoursBelowOneAreAUsageError) {
    for (const char* hours : {"0", "-3", "x"}) {
        SCOPED_TRACE(hours);
        SampleServer server({"--hours", hours});
        ASSERT_GT(server.pid(), 0);
        const int status = server.WaitForEnd(std::chrono::seconds(10));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    }
}

}  // namespace
