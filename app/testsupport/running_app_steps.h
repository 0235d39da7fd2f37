#pragma once

// Steps the tests of the running application take on its pages as a person takes them. Main
// thread.
#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace brimvale::testing {

// The application's top-level window named `name` while it shows; null when none does.
QWidget* shownWindow(const QString& name);

// Closes the capture's preview card that shows, with its own button as a user does, so that no
// window stands over the pages after. Empty once it has gone; else what failed.
QString closeShownPreviewCard(std::chrono::milliseconds patience);

// Opens `folder` on Git's page `page` as a person adds it: Add folder, then the folder's path in
// its folder dialog's name field and Return. Empty once the path is given; else what failed. The
// caller waits for what it needs of the opened repository.
QString openFolderOnGitPage(QWidget* page, const QString& folder, std::chrono::milliseconds patience);

// Whether `widget` keeps Tab as its own (a shell, a web page, a text editor that takes Tab as a
// character): a walk's Tab goes no further through it.
bool keepsTab(const QWidget* widget);

// Waits until the page `page` returns (read anew each time: a change of language makes the pages
// anew) is done with what it does as it opens: its first control, and each shown web view's page
// loaded and its surface made (a web view's surface is made anew once its page has loaded), no
// endless busy bar shown (for its first 15 s), the same for half a second. False when it was
// still changing after `patience`.
bool letPageSettle(const std::function<QWidget*()>& page, std::chrono::milliseconds patience);

}  // namespace brimvale::testing
