/*
 * Exercises the clone dialog through a workspace view with simulated clicks and keys, backed by a
 * repository service that works in a sandbox folder. The fixture builds service, model and view in
 * that order and takes them down in reverse, waiting for pending requests in between. A stub
 * chooser replaces the folder dialog and answers at once, while cloning is asynchronous and has to
 * be polled for. Two tests run clones, one from a file URL and one over HTTP with credentials; the
 * other two check the validation and answer rules through static functions, without a window.
 */
#include "git/views/git_clone_sheet.h"

#include "git/service/git_repository_service.h"
#include "git/testing/git_service_release.h"
#include "git/testing/git_test_repositories.h"
#include "git/testing/git_test_servers.h"
#include "git/views/git_authentication_prompt.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_workspace_view.h"
#include "git/workspace/git_authentication_model.h"
#include "git/workspace/git_workspace_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitHttpServer;
using git_testing::GitSandbox;
using testing::waitUntil;

// Stands in for the folder dialog: it records what it was asked and calls done before returning. A
// test therefore sets the answer before clicking Choose and can check the sheet right after the
// click. An unset answer reports that no folder was chosen.
class FixedFolderChooser : public GitFolderChooser {
public:
    void chooseFolder(QWidget*, const QString& prompt, const QString& message,
                      std::function<void(std::optional<QString>)> done) override {
        // Prompt and message are joined with a bar so that one comparison covers both texts.
        prompts.push_back(prompt + QLatin1Char('|') + message);
        done(answer);
    }
    std::optional<QString> answer;
    std::vector<QString> prompts;
};

class GitCloneSheetTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros contain a return that doesn't compile in a
    // constructor. The final wait lets the model's first work finish, so tests start from an idle
    // model.
    GitCloneSheetTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        // Model and view both get the name "desk", which the tests later look for in the target
        // line and the credential alert.
        model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("desk"));
        chooser = std::make_shared<FixedFolderChooser>();
        GitWorkspaceView::Options viewOptions;
        // The view shares ownership of the stub, so a test can change the answer after the view is
        // built.
        viewOptions.folderChooser = chooser;
        viewOptions.hostName = QStringLiteral("desk");
        view = std::make_unique<GitWorkspaceView>(*model, nullptr, viewOptions);
        view->resize(1000, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(waitUntil([this] { return !model->busy(); }));
    }

    // The view goes first because it refers to the model, and the model goes before the service it
    // refers to.
    ~GitCloneSheetTest() override {
        view.reset();
        // One idle moment isn't enough, since handling queued events may start another request.
        // Each pass waits for quiet and then processes events, so follow-up work is caught by the
        // next pass.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(waitUntil([this] { return !model->busy() && service->requestsInFlight() == 0; }));
            QCoreApplication::processEvents();
        }
        model.reset();
        git_testing::releaseWhenIdle(service);
    }

    // Opens the sheet through the view's own button. The wait's result is ignored and the pointer
    // may be null, so callers assert on it; ASSERT can't be used in a function that returns a
    // value.
    GitCloneSheet* openSheet() {
        auto* button = view->findChild<QPushButton*>(QStringLiteral("gitCloneRepository"));
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        waitUntil([&] { return view->cloneSheet() && view->cloneSheet()->isVisible(); });
        return view->cloneSheet();
    }

    // mkpath succeeds when the folder already exists, so calling this again is harmless.
    QString parentFolder() {
        const QString parent = sandbox.root() + QStringLiteral("/clones");
        QDir().mkpath(parent);
        return parent;
    }

    // Declared first and so destroyed last, which keeps the folder on disk until the members that
    // work in it are gone.
    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitWorkspaceModel> model;
    std::shared_ptr<FixedFolderChooser> chooser;
    std::unique_ptr<GitWorkspaceView> view;
};

// Walks one sheet from empty to ready, checking after each input that Clone stays off until
// address and folder are both present, then repeats the clone to provoke a failure.
TEST_F(GitCloneSheetTest, ClonesTheBareOriginIntoTheChosenFolder) {
    sandbox.cloneWithOrigin(QStringLiteral("seed-work"));
    GitCloneSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    auto* clone = sheet->findChild<QPushButton*>(QStringLiteral("gitCloneConfirm"));
    auto* url = sheet->findChild<QLineEdit*>(QStringLiteral("gitCloneURL"));
    auto* validation = sheet->findChild<QLabel*>(QStringLiteral("gitCloneValidation"));
    EXPECT_FALSE(clone->isEnabled());
    EXPECT_FALSE(validation->isVisible()) << "no message for an empty field";
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("gitCloneParentPath"))->text(),
              QStringLiteral("Select where to clone the repository"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("gitCloneTarget"))->text(), QStringLiteral("This computer \u00b7 desk"));

    // A bare word has neither a scheme nor a host, so the check refuses it. Visibility can be
    // tested directly because the sheet is already on screen.
    QTest::keyClicks(url, QStringLiteral("origin"));
    EXPECT_TRUE(validation->isVisible());
    EXPECT_FALSE(clone->isEnabled());
    url->clear();
    QTest::keyClicks(url, QStringLiteral("file://") + sandbox.originPath());
    EXPECT_FALSE(validation->isVisible());
    EXPECT_FALSE(clone->isEnabled()) << "no parent folder yet";

    // Clone was off only for want of a folder, so the stub's immediate answer is enough to enable
    // it.
    chooser->answer = parentFolder();
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("gitCloneChooseFolder")), Qt::LeftButton);
    ASSERT_EQ(chooser->prompts.size(), 1u);
    EXPECT_EQ(chooser->prompts.front(), QStringLiteral("Choose parent folder|The repository will be cloned into a new folder "
                                                       "inside this directory."));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("gitCloneParentPath"))->text(), *chooser->answer);
    ASSERT_TRUE(clone->isEnabled());
    testing::keepScreenshot(sheet->grab().toImage(), QStringLiteral("git-clone-sheet"));

    // The QPointer turns null once the sheet is destroyed, which is how the test sees that a
    // successful clone closed it. The raw pointer must not be used after that.
    QPointer<GitCloneSheet> open = sheet;
    QTest::mouseClick(clone, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !open && !model->busy(); })) << model->error().value_or(QString()).toStdString();
    // The folder "origin" comes from the address, not from any input: parent ".../clones" plus the
    // repository name.
    EXPECT_TRUE(QFile::exists(*chooser->answer + QStringLiteral("/origin/README")));
    ASSERT_TRUE(model->repository());
    EXPECT_EQ(model->repository()->name, QStringLiteral("origin"));

    // Cloning again into the same folder fails and keeps the sheet open with the reason.
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("gitCloneURL")), QStringLiteral("file://") + sandbox.originPath());
    // The stub still holds the first answer, so the second clone aims at ".../clones/origin",
    // which now exists.
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("gitCloneChooseFolder")), Qt::LeftButton);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("gitCloneConfirm")), Qt::LeftButton);
    // Here the raw pointer stays valid because a failed clone leaves the sheet open.
    ASSERT_TRUE(waitUntil([&] { return !model->busy() && !sheet->cloning() && model->error(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("gitCloneError"))->isVisible());
    // Editing the address clears the error line.
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("gitCloneURL")), QStringLiteral("x"));
    EXPECT_FALSE(model->error());
}

// Follows git's two questions, user name and then password, through the sheet's prompt. The view
// has a prompt as well, so the test also checks that only the sheet's one shows an alert.
TEST_F(GitCloneSheetTest, OverHttpTheCredentialAlertShowsOverTheSheetAndItsAnswersReachGit) {
    sandbox.cloneWithOrigin(QStringLiteral("seed-work"));
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox);
    GitCloneSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("gitCloneURL")),
                     QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port()));
    chooser->answer = parentFolder();
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("gitCloneChooseFolder")), Qt::LeftButton);
    QPointer<GitCloneSheet> open = sheet;
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("gitCloneConfirm")), Qt::LeftButton);

    // The user name, in a plain field of the sheet's alert; the page's own alert stays hidden.
    QDialog* alert = nullptr;
    // The alert appears only after git has contacted the server, so the pointer is read anew on
    // each poll. The streamed state tells a stuck prompt from a failed clone when the wait runs
    // out.
    ASSERT_TRUE(waitUntil([&] {
        alert = sheet->authenticationPrompt()->alert();
        return alert && alert->isVisible();
    })) << "pending " << model->authentication().pending() << " busy " << model->busy() << " cloning " << sheet->cloning()
        << " error " << model->error().value_or(QString()).toStdString();
    EXPECT_EQ(alert->parentWidget(), sheet);
    EXPECT_FALSE(view->authenticationPrompt()->alert());
    auto* username = alert->findChild<QLineEdit*>(QStringLiteral("gitAuthenticationUsername"));
    ASSERT_TRUE(username);
    EXPECT_EQ(username->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(alert->findChild<QLabel*>(QStringLiteral("gitAuthenticationMessage"))
                    ->text()
                    .startsWith(QStringLiteral("This computer \u00b7 desk\n\nUsername for 'http://127.0.0.1:")));
    testing::keepScreenshot(alert->grab().toImage(), QStringLiteral("git-authentication-alert"));
    QTest::keyClicks(username, QStringLiteral("ann"));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("gitAuthenticationContinue")), Qt::LeftButton);

    // The password: an answer git could not take is refused here, with the reason, and not sent.
    QLineEdit* password = nullptr;
    // The user name alert may still be up when this wait begins. It has no password field, so the
    // lookup gives null and polling continues until the second question is shown.
    ASSERT_TRUE(waitUntil([&] {
        alert = sheet->authenticationPrompt()->alert();
        password = alert ? alert->findChild<QLineEdit*>(QStringLiteral("gitAuthenticationPassword")) : nullptr;
        return password && alert->isVisible();
    }));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty()) << "a new prompt starts empty";
    // 8,193 ASCII characters are 8,193 bytes, one over the limit. setText() enters them in one
    // step instead of thousands of key events.
    password->setText(QString(8193, QLatin1Char('a')));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("gitAuthenticationContinue")), Qt::LeftButton);
    auto* refusal = alert->findChild<QLabel*>(QStringLiteral("gitAuthenticationRefusal"));
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), QStringLiteral("The answer is too long. Git accepts at most 8,192 bytes."));
    // A refused answer must leave the request pending, so that the user can correct it in the same
    // alert.
    EXPECT_TRUE(model->authentication().pending()) << "nothing was sent";
    password->clear();
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("gitAuthenticationContinue")), Qt::LeftButton);
    EXPECT_TRUE(password->text().isEmpty()) << "the answer leaves the field once sent";

    // Sign-in and transfer both have to finish here, hence the longer limit of 60 seconds.
    ASSERT_TRUE(waitUntil([&] { return !open && !model->busy(); }, std::chrono::seconds(60)))
        << model->error().value_or(QString()).toStdString();
    EXPECT_TRUE(QFile::exists(*chooser->answer + QStringLiteral("/origin/README")));
}

// Expected texts are the untranslated source strings, so the result doesn't depend on a locale.
// The ".git" case passes the address check and fails only on the missing repository name; the last
// two show that HTTPS and SSH forms give no message.
TEST(GitCloneSheetRules, ValidationMessages) {
    struct Case {
        const char* url;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"   ", QStringLiteral("Enter a valid Git repository URL.")},
        {"origin", QStringLiteral("Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.")},
        {"https://example.invalid/.git", QStringLiteral("Enter a Git URL that includes a repository name.")},
        {"https://example.invalid/owner/repository.git", std::nullopt},
        {"git@example.invalid:owner/repository.git", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GitCloneSheet::validationMessage(QString::fromUtf8(c.url)), c.expected) << c.url;
    }
}

// The limit counts UTF-8 bytes, not characters. "é" takes two bytes, so 4,096 of them make exactly
// 8,192 and pass, while 4,097 make 8,194 and are refused. Line breaks and a null character are
// refused at any length; an empty answer, spaces and tabs are allowed.
TEST(GitAuthenticationAnswer, RefusalsBeforeSending) {
    struct Case {
        QString answer;
        bool refused;
    };
    const Case cases[] = {
        {QString(), false},
        {QString(8192, QLatin1Char('a')), false},
        {QString(8193, QLatin1Char('a')), true},
        {QString(4096, QChar(0x00e9)), false},  // 8,192 bytes in UTF-8
        {QString(4097, QChar(0x00e9)), true},
        {QStringLiteral("a\nb"), true},
        {QStringLiteral("a\rb"), true},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true},
        {QStringLiteral("pass word\t!"), false},
    };
    for (const Case& c : cases) {
        // Prints the length on failure, since the long answers would flood the log.
        EXPECT_EQ(GitAuthenticationPrompt::refusal(c.answer).has_value(), c.refused) << c.answer.size();
    }
}

}  // namespace
}  // namespace brimvale
