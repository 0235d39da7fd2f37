#include "downloads/views/shared_downloads_model.h"

#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "downloads/queue/downloads_model.h"
#include "testing/support/wait_until.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

std::unique_ptr<AccountSession> makeOfflineSession() {
    const AccountEnvironment environment{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:9"))};
    AccountSession::Dependencies d{AccountAPI(environment),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   {}, {}, {}, {}, {}, {}, {}, {}};
    return std::make_unique<AccountSession>(std::move(d));
}

// The observer reads the owner from the session as it stands, not from the value delivered: a
// session that says signed in but holds no record gives no owner.
TEST(DownloadsAccountFollowing, TheOwnerIsReadFromTheSessionAtEachChange) {
    QTemporaryDir folder;
    const std::unique_ptr<AccountSession> session = makeOfflineSession();
    EXPECT_EQ(downloadsOwner(*session), std::nullopt);

    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = folder.filePath(QStringLiteral("accounts"));
    dependencies.owner = QStringLiteral("user-1");
    dependencies.locateTools = [] { return DownloadTools{}; };
    DownloadsModel model(std::move(dependencies));
    followAccount(model, *session);
    int switches = 0;
    QObject::connect(&model, &DownloadsModel::accountSwitched, &model, [&] { ++switches; });

    session->setIsSignedIn(true);
    ASSERT_TRUE(testing::waitUntil([&] { return switches == 1; }));
    EXPECT_EQ(model.owner(), std::nullopt);
    EXPECT_FALSE(model.persists());

    // Signing out leaves the owner as it is, so nothing is reloaded.
    session->setIsSignedIn(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(switches, 1);
}

// The session may go before the model; the model keeps its owner and goes on.
TEST(DownloadsAccountFollowing, ASessionThatGoesFirstLeavesTheModelAlone) {
    QTemporaryDir folder;
    std::unique_ptr<AccountSession> session = makeOfflineSession();
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = folder.filePath(QStringLiteral("accounts"));
    dependencies.locateTools = [] { return DownloadTools{}; };
    DownloadsModel model(std::move(dependencies));
    followAccount(model, *session);
    session.reset();
    EXPECT_EQ(model.owner(), std::nullopt);
    EXPECT_FALSE(model.isSuspended());
}

}  // namespace
}  // namespace brimvale
