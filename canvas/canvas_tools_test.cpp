#include "canvas/canvas_tools.h"

#include "core/error.h"
#include "core/run_sync.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

// A host that records what the registry asks of it; its page answers after `delay` or fails.
class RecordingHost : public CanvasToolHost {
public:
    RecordingHost(CanvasToolKind kind, QString root, QStringList& log, QObject* parent)
        : CanvasToolHost(parent), kind_(kind), root_(std::move(root)), log_(log) {}

    bool loaded() const override { return isLoaded; }
    void addPendingExternalFile(const QUrl&) override {}
    void evaluateScript(const QString& script) override {
        log_ << name() + QStringLiteral(" script ") + script;
    }
    QString root() const override { return root_; }
    void relocate(const QString& root) override {
        root_ = root;
        log_ << name() + QStringLiteral(" relocate ") + root;
    }
    QCoro::Task<> prepareToLeave(std::optional<std::chrono::milliseconds> timeout) override {
        log_ << name() + QStringLiteral(" leave ") +
                    (timeout ? QString::number(timeout->count()) : QStringLiteral("none"));
        const bool failing = fails;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
        if (failing) {
            throw Error(QStringLiteral("The page could not save."));
        }
        log_ << name() + QStringLiteral(" left");
    }
    QString name() const { return canvasToolRawValue(kind_); }

    bool isLoaded = true;
    bool fails = false;
    std::chrono::milliseconds delay{10};

private:
    CanvasToolKind kind_;
    QString root_;
    QStringList& log_;
};

class Registry {
public:
    Registry()
        : tools([this](CanvasToolKind kind, QObject* parent) -> CanvasToolHost* {
              ++made;
              return new RecordingHost(kind, storageRoot, log, parent);
          }) {}

    RecordingHost& host(CanvasToolKind kind) { return static_cast<RecordingHost&>(tools.host(kind)); }
    CanvasTools::StorageSettings settings() {
        return {[this] { return storageRoot; },
                [this](const QString& root) {
                    if (refuse) {
                        throw Error(QStringLiteral("The folder could not be made."));
                    }
                    log << QStringLiteral("settings ") + root;
                    storageRoot = root;
                }};
    }

    QString storageRoot = QStringLiteral("/home/a/Documents/Brimvale");
    bool refuse = false;
    int made = 0;
    QStringList log;
    CanvasTools tools;
};

TEST(CanvasTools, OneHostPerKindMadeOnFirstUse) {
    Registry registry;
    EXPECT_TRUE(registry.tools.hosts().empty());
    EXPECT_TRUE(runSync(registry.tools.prepareToQuit(std::chrono::seconds(1))));
    EXPECT_TRUE(registry.log.isEmpty());
    CanvasToolHost* first = &registry.tools.host(CanvasToolKind::excel);
    EXPECT_EQ(&registry.tools.host(CanvasToolKind::excel), first);
    EXPECT_EQ(registry.made, 1);
}

TEST(CanvasTools, TheSameFolderSpelledDifferentlyTouchesNoHost) {
    Registry registry;
    registry.host(CanvasToolKind::whiteboard);
    runSync(registry.tools.changeStorageRoot(QStringLiteral("/home/a/Documents/./Brimvale/"),
                                             registry.settings()));
    EXPECT_TRUE(registry.log.isEmpty()) << registry.log.join(QLatin1Char('\n')).toStdString();
}

TEST(CanvasTools, AFolderChangePreparesMovesAndReloadsTheHostsOfTheOldFolder) {
    Registry registry;
    registry.host(CanvasToolKind::mindMap);
    registry.storageRoot = QStringLiteral("/elsewhere");
    registry.host(CanvasToolKind::word);  // made for another folder: left alone
    registry.storageRoot = QStringLiteral("/home/a/Documents/Brimvale");
    runSync(registry.tools.changeStorageRoot(QStringLiteral("/data/Tools"), registry.settings()));
    EXPECT_EQ(registry.log,
              (QStringList{QStringLiteral("mindmap leave 30000"), QStringLiteral("mindmap left"),
                           QStringLiteral("settings /data/Tools"),
                           QStringLiteral("mindmap relocate /data/Tools")}));
}

TEST(CanvasTools, AFailedChangeResumesThePagesAndKeepsTheirFolder) {
    const std::vector<std::pair<const char*, std::function<void(Registry&)>>> cases = {
        {"page fails", [](Registry& r) { r.host(CanvasToolKind::whiteboard).fails = true; }},
        {"settings refuse", [](Registry& r) { r.refuse = true; }}};
    for (const auto& [name, arrange] : cases) {
        Registry registry;
        registry.host(CanvasToolKind::whiteboard);
        arrange(registry);
        EXPECT_THROW(
            runSync(registry.tools.changeStorageRoot(QStringLiteral("/data/Tools"), registry.settings())),
            Error)
            << name;
        EXPECT_TRUE(registry.log.contains(QStringLiteral("whiteboard script window.BV?.resumeEditing?.()")))
            << name;
        EXPECT_EQ(registry.host(CanvasToolKind::whiteboard).root(),
                  QStringLiteral("/home/a/Documents/Brimvale"))
            << name;
        EXPECT_EQ(registry.storageRoot, QStringLiteral("/home/a/Documents/Brimvale")) << name;
    }
}

TEST(CanvasTools, FolderChangesRunOneAfterAnotherEvenAfterAFailure) {
    Registry registry;
    RecordingHost& host = registry.host(CanvasToolKind::whiteboard);
    host.delay = std::chrono::milliseconds(100);
    host.fails = true;
    bool firstFailed = false;
    bool secondDone = false;
    const auto first = [&]() -> QCoro::Task<> {
        try {
            CanvasTools::StorageSettings settings = registry.settings();
            QCoro::Task<> changing = registry.tools.changeStorageRoot(QStringLiteral("/one"), settings);
            co_await changing;
        } catch (const Error&) {
            firstFailed = true;
        }
    };
    const auto second = [&]() -> QCoro::Task<> {
        CanvasTools::StorageSettings settings = registry.settings();
        QCoro::Task<> changing = registry.tools.changeStorageRoot(QStringLiteral("/two"), settings);
        co_await changing;
        secondDone = true;
    };
    QCoro::Task<> one = first();
    // The second starts while the first still waits for its page; it may succeed once the first failed.
    QTimer::singleShot(20, [&] { host.fails = false; });
    QCoro::Task<> two = second();
    runSync(std::move(two));
    runSync(std::move(one));
    EXPECT_TRUE(firstFailed);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(registry.log.filter(QStringLiteral(" leave ")).size(), 2);
    EXPECT_LT(registry.log.indexOf(QStringLiteral("whiteboard script window.BV?.resumeEditing?.()")),
              registry.log.lastIndexOf(QStringLiteral("whiteboard leave 30000")));
    EXPECT_EQ(registry.storageRoot, QStringLiteral("/two"));
}

TEST(CanvasTools, QuittingAsksAllPagesAtOnceAndNamesThoseThatFailedInTheToolsOrder) {
    Registry registry;
    registry.host(CanvasToolKind::powerPoint).fails = true;
    registry.host(CanvasToolKind::mindMap).fails = true;
    registry.host(CanvasToolKind::excel);
    std::vector<CanvasTools::UnsavedEditor> named;
    registry.tools.setQuitConfirmation([&](const std::vector<CanvasTools::UnsavedEditor>& editors) {
        named = editors;
        return false;
    });
    EXPECT_FALSE(runSync(registry.tools.prepareToQuit(std::chrono::seconds(30))));
    // Each with the page's own reason.
    EXPECT_EQ(named, (std::vector<CanvasTools::UnsavedEditor>{
                         {CanvasToolKind::mindMap, QStringLiteral("The page could not save.")},
                         {CanvasToolKind::powerPoint, QStringLiteral("The page could not save.")}}));
    // All were asked before any answered.
    EXPECT_EQ(registry.log.indexOf(QRegularExpression(QStringLiteral(".* left|.*script.*"))), 3);
    EXPECT_EQ(registry.log.filter(QStringLiteral("resumeEditing")).size(), 3);

    registry.tools.setQuitConfirmation([](const std::vector<CanvasTools::UnsavedEditor>&) { return true; });
    EXPECT_TRUE(runSync(registry.tools.prepareToQuit(std::chrono::seconds(30))));
}

}  // namespace
}  // namespace brimvale
