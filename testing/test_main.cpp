// GoogleTest entry point for every test executable: tests run inside a Qt application so that
// timers, signals and coroutines have an event loop. Listing tests needs no application and so
// no display.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#ifndef BRIMVALE_TEST_GUI
#define BRIMVALE_TEST_GUI 0
#endif

namespace {

// A test that runs far past what any test takes has stopped where nothing answers it (a web page's
// process, a child waited for), and ctest's limit ends it saying nothing of where. Once one test
// has run this long, the main thread is made to print its stack, once, and the test runs on
// unpaused. The watcher's state is never freed and its thread is detached: a death test's forked
// child and the program's exit meet neither.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string running;
    std::chrono::steady_clock::time_point started;
    int test = 0;
};

pthread_t mainThread;
// Never freed, so that it outlives every thread that reads it.
Watch* watchState = nullptr;

void printStack(int) {
    static const char heading[] = "the main thread's stack:\n";
    (void)!::write(STDOUT_FILENO, heading, sizeof heading - 1);
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDOUT_FILENO);
}

class StackOfAStoppedTest : public ::testing::EmptyTestEventListener {
public:
    explicit StackOfAStoppedTest(std::chrono::seconds after) : watch_(watchState = new Watch) {
        mainThread = ::pthread_self();
        struct sigaction action = {};
        action.sa_handler = printStack;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR2, &action, nullptr);
        std::thread([watch = watch_, after] {
            std::unique_lock lock(watch->mutex);
            while (true) {
                watch->changed.wait(lock, [&] { return !watch->running.empty(); });
                const int test = watch->test;
                if (watch->changed.wait_until(lock, watch->started + after,
                                              [&] { return watch->test != test; })) {
                    continue;
                }
                std::printf("\n%s has run %lld s\n", watch->running.c_str(),
                            static_cast<long long>(after.count()));
                std::fflush(stdout);
                ::pthread_kill(mainThread, SIGUSR2);
                watch->changed.wait(lock, [&] { return watch->test != test; });
            }
        }).detach();
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard lock(watch_->mutex);
        watch_->running = std::string(test.test_suite_name()) + "." + test.name();
        watch_->started = std::chrono::steady_clock::now();
        ++watch_->test;
        watch_->changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(watch_->mutex);
        watch_->running.clear();
        ++watch_->test;
        watch_->changed.notify_all();
    }

private:
    Watch* watch_;
};

}  // namespace

int main(int argc, char** argv) {
    // Into a pipe stdout is kept in blocks: a test stopped at its time limit would show nothing of
    // how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // Each test program keeps its settings in a folder of its own unless its environment names
    // one: programs run side by side, and one that changes a setting (the app's language among
    // them) must not change what another reads as it starts, nor the settings of whoever runs the
    // tests. Child programs inherit the folder; a test with a home of its own still sets one.
    std::optional<QTemporaryDir> settings;
    if (qEnvironmentVariableIsEmpty("BRIMVALE_HOME") && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        settings.emplace();
        if (settings->isValid()) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings->path()));
        }
    }
    std::unique_ptr<QCoreApplication> app;
    if (BRIMVALE_TEST_GUI) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Below ctest's limit of 300 s for most tests.
    const int stackAfter = qEnvironmentVariableIsSet("BRIMVALE_TEST_STACK_AFTER")
                               ? qEnvironmentVariableIntValue("BRIMVALE_TEST_STACK_AFTER")
                               : 270;
    if (stackAfter > 0) {
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new StackOfAStoppedTest(std::chrono::seconds(stackAfter)));
    }
    return RUN_ALL_TESTS();
}
