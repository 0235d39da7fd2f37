#pragma once

#include <functional>
#include <memory>
#include <string>

namespace brimvale {

class LattenmoorApp;
class MainWindow;

namespace testing {

class ProcessStandIn;
class TemporaryHome;

// The application as main makes it, for the tests of the running application: the shell with
// its sign-in gate, the real lifetime objects and the desktop's colour scheme, in English, on a
// stand-in service on loopback and in a home folder of its own, launched and signed in with the
// e-mail code the stand-in sends. One per process, as a process has one; made once the test's
// main has made the application object (in SetUpTestSuite). Linking this also does what main
// does before that object exists: the web views share one graphics context and the pages'
// schemes are known to the web engine. Main thread.
class SignedInApplication {
public:
    // `beforeLaunch` runs once the application is made, before it launches.
    explicit SignedInApplication(const std::function<void(LattenmoorApp&)>& beforeLaunch = {});
    // Back in English, the shell's calls to the service ended, the application gone, the work
    // its pages left suspended ended, then the stand-in and the home folder.
    ~SignedInApplication();

    SignedInApplication(const SignedInApplication&) = delete;
    SignedInApplication& operator=(const SignedInApplication&) = delete;

    LattenmoorApp& app() const { return *app_; }
    ProcessStandIn& standIn() const { return *standIn_; }
    TemporaryHome& home() const { return *home_; }

    // Signs the application's session in with the e-mail code the stand-in sends.
    void signIn() const;

    // The main window, signed in and showing its content, shown in front with the keyboard (a
    // keyring's session bus is needed); null, with what is wrong in `failure`, when it is not.
    MainWindow* mainWindowInFront(std::string& failure) const;

private:
    std::unique_ptr<ProcessStandIn> standIn_;
    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<LattenmoorApp> app_;
};

}  // namespace testing
}  // namespace brimvale
