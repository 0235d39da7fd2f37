/*
 * Tries on a live Qt file dialog the ways a person could delete, rename or create files in it, and
 * describes in text what happened. fileChangesMadeByTheDialogOf() waits for a dialog to open and
 * hands it to fileChangesMadeBy(), which lays out a folder and a file, runs tryToChange() on them
 * and, where it applies, newFolderMissing(). Keys and clicks go through xdotool to the X server,
 * so the code has to wait for their effect to reach Qt. The dialog may close during a trial, so it
 * is watched through a QPointer.
 */
#include "testing/support/file_dialog_file_changes.h"

#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace brimvale::testing {
namespace {

// Blocks until xdotool ends. True says only that xdotool succeeded; the effect comes later, when
// Qt's event loop runs again, so callers wait for it.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Clicks in a row a little apart from the last click, so that two clicks in a row are two
// clicks and never a double click (which enters a folder).
QPoint inRow(const QRect& row) {
    static int turn = 0;
    // For a row 200 pixels wide the offsets run 8, 21, 34 and so on, wrapping at a span of 184. A
    // row of 17 pixels or less gives 8 each time, as the span never drops below 1 and the
    // remainder stays defined.
    const int span = std::max(row.width() - 16, 1);
    return QPoint(row.left() + 8 + (turn++ * 13) % span, row.center().y());
}

bool clickAt(QWidget& widget, QPoint local, int button) {
    const QPoint at = shownAt(widget, local);
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

// `keys` typed through the X server, once the application has taken them in: Qt has done what
// the key does when the key or its shortcut has reached a widget and the loop comes back.
bool pressed(const QString& keys, Qt::Key key) {
    struct Seen : QObject {
        Qt::Key key;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // A key used up as a shortcut may never come as a KeyPress, so either event counts.
            const bool keyEvent =
                event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
            // Key events pass through the QWindow before they reach a widget, and that earlier
            // stop does not count.
            if (keyEvent && watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == key) {
                seen = true;
            }
            return false;
        }
    } seen;
    seen.key = key;
    qApp->installEventFilter(&seen);
    const bool typed = xdotool({QStringLiteral("key"), keys}) && waitUntil([&] { return seen.seen; });
    qApp->removeEventFilter(&seen);
    // The filter sees the key before the widget handles it, so pending events are run once more
    // before the caller looks at the result.
    QCoreApplication::processEvents();
    return typed;
}

// Answers Yes to each question the dialog asks, as a person who pressed Delete meaning it does,
// and keeps what was asked.
class AnswersYes : public QObject {
public:
    AnswersYes() {
        // A message box runs an event loop of its own, and timers still fire in it, so the
        // question is answered even while the code that caused it is waiting.
        connect(&look_, &QTimer::timeout, this, [this] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* yes = question->button(QMessageBox::Yes)) {
                    asked << question->text();
                    yes->click();
                }
            }
        });
        look_.start(50);
    }
    QStringList asked;

private:
    QTimer look_;
};

// QFileDialog keeps both its list and its detail view as children under these names, and only the
// one in use is visible.
QAbstractItemView* shownList(QFileDialog& dialog) {
    for (const char* name : {"listView", "treeView"}) {
        auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name));
        if (view != nullptr && view->isVisible()) {
            return view;
        }
    }
    return nullptr;
}

QModelIndex rowNamed(QAbstractItemView& list, const QString& name) {
    const QModelIndex root = list.rootIndex();
    // Only rows under the root index are looked at, since that is the folder on show. The file
    // model fills in the background, so an invalid index can mean that the name has not been
    // listed yet.
    for (int row = 0; list.model() != nullptr && row < list.model()->rowCount(root); ++row) {
        const QModelIndex index = list.model()->index(row, 0, root);
        if (index.data().toString() == name) {
            return index;
        }
    }
    return {};
}

// A file of the kind the dialog lists now: its chosen filter's first pattern ("*.json" makes
// "kept.json").
QString fileNameFor(QFileDialog& dialog) {
    const QString filter = dialog.selectedNameFilter();
    const QRegularExpressionMatch inBrackets =
        QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filter);
    // "Images (*.png *.jpg)" gives "*.png" and so "kept.png"; "All files (*)" gives "*" and falls
    // back on "kept.txt".
    const QString patterns = inBrackets.hasMatch() ? inBrackets.captured(1) : filter;
    const QString first = patterns.split(u' ', Qt::SkipEmptyParts).value(0);
    return first.startsWith(QStringLiteral("*.")) ? QStringLiteral("kept") + first.mid(1)
                                                  : QStringLiteral("kept.txt");
}

// Whether a name editor is open in `list`, with the keyboard.
bool editing(QAbstractItemView& list) {
    QWidget* focused = QApplication::focusWidget();
    // The name editor is a line edit placed inside the viewport, which tells it from the dialog's
    // own file name field.
    return qobject_cast<QLineEdit*>(focused) != nullptr && list.viewport()->isAncestorOf(focused);
}

// Gives the name editor a list opened, if one did, a new name and Return, as a person renaming.
void renameIfEditing(QAbstractItemView& list) {
    if (!waitUntil([&] { return editing(list); }, std::chrono::milliseconds(300))) {
        return;
    }
    xdotool({QStringLiteral("type"), QStringLiteral("renamed")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    waitUntil([&] { return !editing(list); });
}

// What happened to `name`, tried one way after another in `list`.
QStringList tryToChange(QAbstractItemView& list, const QString& folder, const QString& name) {
    // The ways are tried in turn: Delete, F2, then the delete and rename items of the context
    // menu. The first that changes the disk ends the trial, since the item that later ways would
    // need is gone or has another name. An empty list means nothing was changed, offered or asked.
    QStringList done;
    const QPointer<QAbstractItemView> shown(&list);
    const QString path = QDir(folder).filePath(name);
    const auto changed = [&](const QString& how) {
        // A folder that has lost inside.txt counts as gone even if the folder itself is still
        // there.
        const bool gone =
            !QFileInfo::exists(path) ||
            (QFileInfo(path).isDir() && !QFileInfo::exists(path + QStringLiteral("/inside.txt")));
        const QStringList renamed = QDir(folder).entryList({QStringLiteral("renamed*")});
        if (gone || !renamed.isEmpty()) {
            done << QStringLiteral("%1: %2 %3")
                        .arg(how, name, gone ? QStringLiteral("is gone") : QStringLiteral("was renamed"));
        }
        return gone || !renamed.isEmpty();
    };
    // The row is clicked, as a person picks it; should the click miss (a dialog the window
    // manager is still placing is not where Qt drew it), it is reached with the keyboard.
    const auto select = [&] {
        const auto current = [&] {
            // In the detail view the current cell may be in another column; the name is in column
            // 0.
            return shown != nullptr && list.currentIndex().siblingAtColumn(0).data().toString() == name;
        };
        if (shown == nullptr) {
            return false;
        }
        if (current() && list.hasFocus()) {
            return true;
        }
        for (int attempt = 0; attempt < 2 && shown != nullptr; ++attempt) {
            // The row is looked up afresh for each attempt, because the model may have changed its
            // rows since, and scrolled into view so that its rectangle can be clicked.
            const QModelIndex row = rowNamed(list, name);
            list.scrollTo(row);
            if (row.isValid() && clickAt(*list.viewport(), inRow(list.visualRect(row)), 1) &&
                waitUntil([&] { return current() && list.hasFocus(); }, std::chrono::seconds(2))) {
                return true;
            }
        }
        if (shown == nullptr || !rowNamed(list, name).isValid()) {
            return false;
        }
        list.setFocus(Qt::TabFocusReason);
        waitUntil([&] { return shown == nullptr || list.hasFocus(); });
        if (shown == nullptr || !list.hasFocus() || !pressed(QStringLiteral("Home"), Qt::Key_Home)) {
            return false;
        }
        // From the first row, Down is pressed at most once per row: the third row takes two
        // presses, and a name that is never reached still ends the loop.
        for (int step = 0; shown != nullptr && step < list.model()->rowCount(list.rootIndex()) && !current();
             ++step) {
            pressed(QStringLiteral("Down"), Qt::Key_Down);
        }
        return current();
    };
    // Has to live through all the ways below: an unanswered modal question would block the dialog
    // for the steps after it.
    AnswersYes yes;
    if (!select()) {
        return {QStringLiteral("%1 could not be reached in the list%2")
                    .arg(name, shown == nullptr ? QStringLiteral(": the dialog closed") : QString())};
    }
    if (!pressed(QStringLiteral("Delete"), Qt::Key_Delete)) {
        done << QStringLiteral("Delete did not reach the dialog");
    }
    if (changed(QStringLiteral("Delete"))) {
        return done;
    }
    // changed() looks only at the disk and works after the dialog is gone; select() below needs to
    // know whether the list still exists.
    if (shown == nullptr) {
        return done << QStringLiteral("the dialog closed at Delete on ") + name;
    }
    if (!select()) {
        return done << QStringLiteral("%1 could not be reached in the list after Delete").arg(name);
    }
    pressed(QStringLiteral("F2"), Qt::Key_F2);
    renameIfEditing(list);
    if (changed(QStringLiteral("F2"))) {
        return done;
    }
    if (shown == nullptr) {
        return done << QStringLiteral("the dialog closed at F2 on ") + name;
    }
    for (const char* action : {"qt_delete_action", "qt_rename_action"}) {
        if (!select()) {
            return done << QStringLiteral("%1 could not be reached in the list again%2")
                               .arg(name,
                                    shown == nullptr ? QStringLiteral(": the dialog closed") : QString());
        }
        // Qt runs the list's menu in a loop of its own: what is on it is read, and its item
        // clicked or the menu closed, from inside that loop.
        QString offered;
        // Set on the first sight of the menu, so later ticks of the timer do not click or press
        // Escape again while it is closing.
        bool closed = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || closed) {
                return;
            }
            closed = true;
            for (QAction* item : menu->actions()) {
                if (item->objectName() == QLatin1String(action) && item->isVisible() && item->isEnabled()) {
                    offered = item->text().remove(u'&');
                    clickAt(*menu, menu->actionGeometry(item).center(), 1);
                    return;
                }
            }
            // Without a usable item the menu has to be closed, or its loop would hold the dialog.
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        });
        look.start(50);
        if (!clickAt(*list.viewport(), inRow(list.visualRect(rowNamed(list, name))), 3) ||
            !waitUntil([&] { return closed && QApplication::activePopupWidget() == nullptr; })) {
            done << QStringLiteral("the list's menu did not open and close on ") + name;
            return done;
        }
        if (offered.isEmpty()) {
            continue;
        }
        done << QStringLiteral("the list's menu offers %1 on %2").arg(offered, name);
        renameIfEditing(list);
        if (changed(offered)) {
            return done;
        }
    }
    // Reached only when no way changed the item, so these are questions answered Yes without
    // effect.
    for (const QString& question : yes.asked) {
        done << QStringLiteral("asked \"%1\"").arg(question);
    }
    return done;
}

QString newFolderMissing(QFileDialog& dialog, const QString& folder) {
    auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("newFolderButton"));
    QAbstractItemView* list = shownList(dialog);
    if (button == nullptr || list == nullptr || !button->isVisible() || !button->isEnabled()) {
        return QStringLiteral("no New Folder to click");
    }
    if (!clickAt(*button, button->rect().center(), 1) || !waitUntil([&] { return editing(*list); })) {
        QWidget* focused = QApplication::focusWidget();
        return QStringLiteral("New Folder opened no name to type (the list %1, the keyboard on %2 %3)")
            .arg(list->indexWidget(list->currentIndex()) != nullptr ? QStringLiteral("edits a name")
                                                                    : QStringLiteral("edits nothing"),
                 focused != nullptr ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("none"),
                 focused != nullptr ? focused->objectName() : QString());
    }
    xdotool({QStringLiteral("type"), QStringLiteral("Made here")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The disk is asked and not the list, so a name shown but never created does not pass.
    if (!waitUntil([&] { return QFileInfo(QDir(folder).filePath(QStringLiteral("Made here"))).isDir(); })) {
        return QStringLiteral("New Folder made no folder named as typed: ") +
               QDir(folder).entryList().join(u", ");
    }
    return {};
}

QFileDialog* visibleFileDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* files = qobject_cast<QFileDialog*>(window); files != nullptr && files->isVisible()) {
            return files;
        }
    }
    return nullptr;
}

}  // namespace

QString fileChangesMadeBy(QFileDialog& dialog, const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/Kept folder"));
    const QString file = fileNameFor(dialog);
    // Real content for the dialog to act on: the file takes the suffix of the chosen filter, or
    // the dialog might not list it.
    for (const QString& name : {QStringLiteral("Kept folder/inside.txt"), file}) {
        QFile made(QDir(folder).filePath(name));
        made.open(QIODevice::WriteOnly);
        made.write("kept\n");
    }
    dialog.activateWindow();  // on a display without a window manager nobody else does
    if (!QTest::qWaitForWindowActive(&dialog)) {
        return QStringLiteral("the dialog never had the keyboard");
    }
    // Clicks go where Qt drew the list: where the window manager has put the dialog, once Qt has
    // been told (on a display without a window manager nobody moves it).
    waitUntil(
        [&] {
            // A window that never settles costs five seconds and no failure: the result is not
            // used, and select() can still fall back on the keyboard.
            const std::optional<WindowOnScreen> on = windowOnScreen(dialog);
            return on && on->contents.topLeft() == dialog.mapToGlobal(QPoint(0, 0));
        },
        std::chrono::seconds(5));
    dialog.setDirectory(folder);
    QAbstractItemView* list = shownList(dialog);
    if (list == nullptr ||
        !waitUntil([&] { return rowNamed(*list, QStringLiteral("Kept folder")).isValid(); })) {
        return QStringLiteral("the dialog does not list ") + folder;
    }
    const QPointer<QFileDialog> open(&dialog);
    QStringList done = tryToChange(*list, folder, QStringLiteral("Kept folder"));
    if (open == nullptr) {
        return done.join(QStringLiteral("; "));
    }
    // With ShowDirsOnly the dialog lists no files, so waiting for one would report a fault that is
    // none.
    const bool foldersOnly =
        dialog.fileMode() == QFileDialog::Directory && dialog.testOption(QFileDialog::ShowDirsOnly);
    if (!foldersOnly) {
        if (!waitUntil([&] { return rowNamed(*list, file).isValid(); })) {
            done << QStringLiteral("the dialog does not list ") + file;
        } else {
            done << tryToChange(*list, folder, file);
        }
    }
    if (open == nullptr) {
        return done.join(QStringLiteral("; "));
    }
    if (dialog.acceptMode() == QFileDialog::AcceptSave || dialog.fileMode() == QFileDialog::Directory) {
        if (const QString missing = newFolderMissing(dialog, folder); !missing.isEmpty()) {
            done << missing;
        }
    }
    return done.join(QStringLiteral("; "));
}

QString fileChangesMadeByTheDialogOf(const std::function<void()>& open, const QString& folder) {
    QString changes;
    bool tried = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QFileDialog* dialog = visibleFileDialog();
        if (dialog == nullptr || !look.isActive()) {
            return;
        }
        look.stop();  // tried once, from within the loop that shows it
        const QPointer<QFileDialog> shown(dialog);
        changes = fileChangesMadeBy(*dialog, folder);
        if (shown != nullptr) {
            // Lets a blocking open() return, since fileChangesMadeBy() does not close the dialog
            // itself.
            shown->reject();
        }
        tried = true;
    });
    look.start(50);
    // open() may run the dialog's loop and return only once it is closed, or return at once; the
    // timer finds the dialog either way, in that loop or in the wait below.
    open();
    if (!waitUntil([&] { return tried; }, std::chrono::seconds(120))) {
        return QStringLiteral("no file dialog opened");
    }
    QCoreApplication::processEvents();
    return changes;
}

}  // namespace brimvale::testing
