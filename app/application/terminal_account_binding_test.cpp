#include "app/application/terminal_account_binding.h"

#include "app/application/shell_test_doubles.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

TEST(TerminalAccountBinding, SigningOutUnbindsAtOnceAndSigningInBindsTheAccountUserAfterReadingAgain) {
    shell_test::Log log;
    shell_test::FakeTerminal terminal(log);
    bool signedIn = false;
    std::optional<QString> user;
    TerminalAccountBinding binding(
        terminal, [&] { return signedIn; }, [&] { return user; });

    binding.deliver(false);
    EXPECT_EQ(log, QStringList{"terminal.setOwner:none"}) << "the first value is delivered at once";

    signedIn = true;
    user = QStringLiteral("u1");
    binding.deliver(true);
    EXPECT_EQ(log.size(), 1) << "binding waits for the next turn of the event loop";
    ASSERT_TRUE(waitUntil([&] { return terminal.ownerID() == QStringLiteral("u1"); }));

    binding.deliver(true);
    signedIn = false;
    user.reset();
    binding.deliver(false);
    EXPECT_EQ(log, (QStringList{"terminal.setOwner:none", "terminal.setOwner:u1", "terminal.setOwner:none"}))
        << "a repeated value is dropped; signing out unbinds at once";
}

TEST(TerminalAccountBinding, ASignInUndoneBeforeTheBindingRunsLeavesNoOwner) {
    shell_test::Log log;
    shell_test::FakeTerminal terminal(log);
    bool signedIn = true;
    TerminalAccountBinding binding(
        terminal, [&] { return signedIn; }, [] { return QStringLiteral("u1"); });

    binding.deliver(true);
    signedIn = false;  // signed out again in the same turn, before its signal arrives
    ASSERT_TRUE(waitUntil([&] { return !log.isEmpty(); }));
    EXPECT_EQ(log, QStringList{"terminal.setOwner:none"});
}

}  // namespace
}  // namespace brimvale
