// Threads that drew random bytes from OpenSSL end while the process exits, as the network and
// worker threads of every program here do. Run with no arguments, the program runs itself that
// way 100 times and fails when any run died of a signal; with "race" it is one such run.
#include <openssl/rand.h>

#include <pthread.h>
#include <semaphore.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

constexpr int kThreads = 32;
constexpr int kRuns = 100;

sem_t release;
std::atomic<int> drawn{0};

void* drawThenWait(void*) {
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    ++drawn;
    sem_wait(&release);
    return nullptr;
}

// Every thread is let go as main returns, so their exit handlers run beside the process's own.
int race() {
    sem_init(&release, 0, 0);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, drawThenWait, nullptr) != 0) {
            return 2;
        }
        pthread_detach(thread);
    }
    while (drawn < kThreads) {
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    for (int i = 0; i < kThreads; ++i) {
        sem_post(&release);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "race") == 0) {
        return race();
    }
    int died = 0;
    for (int run = 0; run < kRuns; ++run) {
        char self[] = "/proc/self/exe";
        char mode[] = "race";
        char* const args[] = {argv[0], mode, nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, args, environ) != 0) {
            std::perror("posix_spawn");
            return 2;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run %d ended with status %d\n", run, status);
            ++died;
        }
    }
    return died == 0 ? 0 : 1;
}
