// The single-instance check: only this user's running instance counts.
#include "shell/app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>

#include "platform/socket_peer.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SingleInstance, OnlyASocketOfThisUserIsAnInstance) {
    struct Case {
        const char* name;
        std::optional<uid_t> peer;
        uid_t self;
        bool own;
    };
    const Case cases[] = {
        // name                 listening user  this user  an instance of ours
        {"same user", 1000, 1000, true},           {"same user root", 0, 0, true},
        {"another user", 1001, 1000, false},       {"root's socket", 0, 1000, false},
        {"a user's socket, root", 1000, 0, false}, {"peer unknown", std::nullopt, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::IsOwnInstance(c.peer, c.self), c.own);
    }
}

TEST(SingleInstance, ConnectsToTheInstanceOfTheUserWhoListens) {
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir / "Veltram.instance").string());
    EXPECT_EQ(app::ConnectToRunningInstance(path), nullptr);  // nobody listens

    app::InstanceMark mark;
    ASSERT_TRUE(mark.Listen(path, [] {}));
    auto own = app::ConnectToRunningInstance(path);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(platform::SocketPeerUser(static_cast<int>(own->socketDescriptor())), platform::CurrentUser());
    // Seen by another user, this socket is no instance of theirs.
    EXPECT_EQ(app::ConnectToRunningInstanceOf(path, platform::CurrentUser() + 1), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
