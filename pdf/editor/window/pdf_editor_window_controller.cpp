/*
 * Runs the editor windows from opening to closing, with one controller for each window that owns
 * its model, text access and window. Opening a path either raises the window that already shows it
 * or reads the file and builds a new controller, which then enters a shared list. Closing goes the
 * other way: the window asks confirmClose(), and closed() takes the controller off the list and
 * schedules its deletion. Nothing outside owns a controller, so the list holds plain pointers that
 * must be removed in time. Questions to the user go through the replaceable functions in
 * dialogs().
 */
#include "pdf/editor/window/pdf_editor_window_controller.h"

#include "pdf/editor/pdf_tool_error.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/user_defaults.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/work_area_fit.h"
#include "foundation/localization/file_error_sentence.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_tool_layer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace brimvale {

namespace {

// The geometry is stored under this key when a controller is destroyed and read again by
// placeWindow() when no other window is there to follow.
const QString kFrameKey = QStringLiteral("Brimvale PDF editor");
const QString kStorageRootKey = QStringLiteral("utilities.v1.storageRootPath");

// Created on first use, so it does not depend on the order in which static objects are set up.
// Entries are in order of opening, which makes back() the newest, and they own nothing.
std::vector<PDFEditorWindowController*>& controllers() {
    static std::vector<PDFEditorWindowController*> list;
    return list;
}

// Empty until setQuitRequest() is called; Ctrl+Q checks for that before calling it.
std::function<void()>& quitRequest() {
    static std::function<void()> request;
    return request;
}

// Blocks in exec(), which keeps handling events, so other windows can change before the answer is
// returned. Anything other than the save or discard button counts as cancel, so dismissing the box
// loses nothing.
PDFEditorWindowController::CloseAnswer askWithAlert(QWidget* window, const QString& displayName) {
    QMessageBox box(QMessageBox::Warning, Localizer::tr("Unsaved Changes"),
                    Localizer::tr("Save changes to “%@”?", displayName), QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("pdfSaveChangesAlert"));
    auto* save = box.addButton(Localizer::tr("Save"), QMessageBox::AcceptRole);
    auto* cancel = box.addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    auto* discard = box.addButton(Localizer::tr("Discard Changes"), QMessageBox::DestructiveRole);
    // Return saves and Escape cancels; discarding takes a deliberate choice.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return PDFEditorWindowController::CloseAnswer::save;
    }
    return box.clickedButton() == discard ? PDFEditorWindowController::CloseAnswer::discard
                                          : PDFEditorWindowController::CloseAnswer::cancel;
}

// Both spellings are listed because the pattern may be matched with regard to case.
QString pdfFilter() {
    return Localizer::tr("PDF documents") + QStringLiteral(" (*.pdf *.PDF)");
}

}  // namespace

PDFEditorWindow::PDFEditorWindow(PDFEditorWindowController& controller) : controller_(&controller) {
    setObjectName(QStringLiteral("pdfEditorWindow"));
}

// An ignored event keeps the window open. After an accepted one the controller is told, and since
// closed() only schedules the deletion, the window survives until this handler has returned.
void PDFEditorWindow::closeEvent(QCloseEvent* event) {
    if (controller_ && !controller_->confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (controller_) {
        controller_->closed();
    }
}

// Hands out the one shared table by reference, so an entry can be replaced for all windows at
// once. The window passed to an entry may be null; the box or panel then has no parent.
PDFEditorWindowController::Dialogs& PDFEditorWindowController::dialogs() {
    static Dialogs dialogs{
        .askToSave = askWithAlert,
        .chooseSavePath = [](QWidget* window, const QString& suggestedName) -> std::optional<QString> {
            // The file panel reports cancelling as an empty path, which becomes nullopt here so
            // that callers need not know that convention.
            const QString path = QFileDialog::getSaveFileName(
                window, QString(), QDir(defaultFolder()).filePath(suggestedName), pdfFilter());
            return path.isEmpty() ? std::nullopt : std::optional(path);
        },
        .chooseFiles = [](QWidget* window, bool multiple) -> QStringList {
            if (multiple) {
                return QFileDialog::getOpenFileNames(window, QString(), defaultFolder(), pdfFilter());
            }
            // A single choice is wrapped in a list to share the return type: one entry, or none
            // when cancelled.
            const QString path =
                QFileDialog::getOpenFileName(window, QString(), defaultFolder(), pdfFilter());
            return path.isEmpty() ? QStringList{} : QStringList{path};
        },
        .showError =
            [](QWidget* window, const QString& message) {
                QMessageBox box(QMessageBox::Warning, Localizer::tr("PDF"), message, QMessageBox::Ok, window);
                box.exec();
            },
        .confirmSignedChange =
            [](QWidget* window) {
                QMessageBox box(
                    QMessageBox::Warning, Localizer::tr("PDF"),
                    Localizer::tr("This PDF is signed. Saving a change invalidates its signatures."),
                    QMessageBox::NoButton, window);
                box.setObjectName(QStringLiteral("pdfSignedChangeAlert"));
                auto* change = box.addButton(Localizer::tr("Change Anyway"), QMessageBox::DestructiveRole);
                auto* cancel = box.addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
                makeSafeAnswerTheDefault(box, cancel);
                box.exec();
                // Only a click on the button that accepts the change counts as consent; Escape or
                // closing the box gives false.
                return box.clickedButton() == change;
            },
    };
    return dialogs;
}

// The model must not be null, as it is dereferenced at once. The view gets references to the model
// and text access, both owned here.
PDFEditorWindowController::PDFEditorWindowController(std::unique_ptr<PDFEditorModel> model)
    : model_(std::move(model)),
      textRuns_(std::make_unique<ModelTextRunEditing>(*model_)),
      window_(std::make_unique<PDFEditorWindow>(*this)) {
    window_->resize(1040, 740);
    window_->setMinimumSize(680, 460);
    // The callbacks hold a QPointer to the controller instead of a bare pointer. Called after it
    // is gone, save does nothing and the panels open without a parent window.
    view_ = new PDFEditorView(
        *model_,
        {.save =
             [self = QPointer(this)](bool saveAs) {
                 if (self) {
                     self->save(saveAs);
                 }
             },
         .open =
             [self = QPointer(this)] {
                 // Errors from open() are not caught here: they pass on to the view's button
                 // handler, which puts them in the model's error.
                 const QStringList chosen = dialogs().chooseFiles(self ? &self->window() : nullptr, false);
                 if (!chosen.isEmpty()) {
                     open(chosen.first());
                 }
             },
         .chooseSavePath =
             [self = QPointer(this)](const QString& suggestedName) {
                 return dialogs().chooseSavePath(self ? &self->window() : nullptr, suggestedName);
             },
         .chooseFiles =
             [self = QPointer(this)] {
                 return dialogs().chooseFiles(self ? &self->window() : nullptr, true);
             }},
        window_.get(), textRuns_.get());
    window_->setCentralWidget(view_);
    // Without a controller or a dialog to ask with, the answer is no, so a signed document is not
    // changed unasked.
    model_->setSignedChangeCheck([self = QPointer(this)] {
        return self && dialogs().confirmSignedChange && dialogs().confirmSignedChange(&self->window());
    });
    // This controller is not in the list yet, as open() adds it after construction, so
    // placeWindow() finds only the others there.
    placeWindow();
    installShortcuts();
    updateWindow();
    // Queued, so the title is updated once control is back in the event loop and the model has
    // finished its operation. Calls still waiting are dropped with the controller.
    for (const auto signal : {&PDFEditorModel::snapshotChanged, &PDFEditorModel::pathChanged,
                              &PDFEditorModel::savedStateChanged}) {
        connect(model_.get(), signal, this, &PDFEditorWindowController::updateWindow, Qt::QueuedConnection);
    }
}

PDFEditorWindowController::~PDFEditorWindowController() {
    // Finds nothing after closed() has run. It matters for a controller deleted without its window
    // being closed, which would leave a dangling pointer in the list.
    auto& list = controllers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (window_) {
        // Each controller overwrites the stored geometry, so the one destroyed last decides where
        // the next first window appears.
        UserDefaults::standard().setData(kFrameKey, window_->saveGeometry());
    }
    // The view refers to the model: it goes first.
    window_.reset();
}

namespace {

// 22 points right of and below `from`, on `from`'s screen: a window that would reach past the
// screen's free area starts again at that edge, and it never lies outside it. A window not shown
// yet has no frame; it gets the one the window manager gave `from`.
QPoint cascadedFrom(const QWidget& from, const QWidget& window) {
    const QScreen* screen = from.screen() ? from.screen() : QGuiApplication::primaryScreen();
    QPoint place = from.pos() + QPoint(22, 22);
    if (screen == nullptr) {
        return place;
    }
    const QRect free = screen->availableGeometry();
    // The difference is what the window manager adds: with an outer size of 1042 x 770 around 1040
    // x 740 it is 2 x 30. Negative values count as 0.
    const QSize frame = from.frameGeometry().size() - from.size();
    const QSize size = window.size() + QSize(std::max(0, frame.width()), std::max(0, frame.height()));
    // QRect::right() is the last column inside, hence the + 1. On a free area from 0 to 1919, a
    // window 1040 wide at 1022 would end at 2062, past 1920, and goes back to 0.
    if (place.x() + size.width() > free.right() + 1) {
        place.setX(free.left());
    }
    if (place.y() + size.height() > free.bottom() + 1) {
        place.setY(free.top());
    }
    // std::clamp needs a lower bound no greater than the upper one. For a window larger than the
    // free area the difference falls below the left or top edge, so std::max lifts it back and the
    // window starts at that edge.
    place.setX(std::clamp(place.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
    place.setY(std::clamp(place.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
    return place;
}

}  // namespace

// The window's frame, title bar included, is kept on the work area as it is shown: the window
// manager adds the frame only then, and a window fitted by its contents alone reached under the
// desktop's panel.
void PDFEditorWindowController::placeWindow() {
    // Places are tried in turn: beside the active editor window, beside the newest one, at the
    // stored geometry, and last in the centre. Each of them ends with a fit to the work area.
    for (auto* other : controllers()) {
        if (other->window_ && other->window_->isVisible() && other->window_->isActiveWindow()) {
            window_->move(cascadedFrom(*other->window_, *window_));
            WorkAreaFit::keepWithin(window_.get(), WorkAreaFit::Placement::asPlaced);
            return;
        }
    }
    // Reached when no editor window is active, for example when a file is opened from another
    // application.
    if (!controllers().empty() && controllers().back()->window_) {
        window_->move(cascadedFrom(*controllers().back()->window_, *window_));
        WorkAreaFit::keepWithin(window_.get(), WorkAreaFit::Placement::asPlaced);
        return;
    }
    const QByteArray frame = UserDefaults::standard().dataValue(kFrameKey);
    // restoreGeometry() returns false for data it cannot use, and the window is then centred as on
    // a first start.
    if (!frame.isEmpty() && window_->restoreGeometry(frame)) {
        WorkAreaFit::keepWithin(window_.get(), WorkAreaFit::Placement::asPlaced);
        return;
    }
    WorkAreaFit::keepWithin(window_.get(), WorkAreaFit::Placement::centred);
}

// The actions appear in no menu; adding them to the window is what makes their keys work. They
// apply while this window is active, so each window answers for its own document.
void PDFEditorWindowController::installShortcuts() {
    const auto add = [this](const QKeySequence& keys, const std::function<void()>& action) {
        auto* shortcut = new QAction(window_.get());
        shortcut->setShortcut(keys);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        connect(shortcut, &QAction::triggered, this, action);
        window_->addAction(shortcut);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        // Errors must not leave a handler called by Qt. The toolbar button reports through the
        // model's error; this path shows the dialog directly.
        try {
            const QStringList chosen = dialogs().chooseFiles(window_.get(), false);
            if (!chosen.isEmpty()) {
                open(chosen.first());
            }
        } catch (const Error& error) {
            dialogs().showError(window_.get(), fileErrorSentence(error));
        }
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(false); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { save(true); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { model_->undo(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { model_->redo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { window_->close(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        // Without a registered request there is nobody to ask about the whole application, so the
        // key closes just this window.
        if (quitRequest()) {
            quitRequest()();
        } else {
            window_->close();
        }
    });
    // Escape leaves what is under way: the text selection first, then a tool taken up.
    add(QKeySequence(Qt::Key_Escape), [this] {
        PDFToolLayer& tools = view_->toolLayer();
        // One press takes one step. With text selected and a tool in hand, the first press clears
        // the selection and leaves the tool, and the second returns to the mode's default tool.
        // With neither, nothing happens.
        if (tools.selection()) {
            tools.setSelection(std::nullopt);
        } else if (model_->tool() != defaultTool(model_->mode())) {
            model_->setTool(defaultTool(model_->mode()));
        }
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        // Selects pages only in the grid; in the reader the key does nothing.
        if (!model_->showsPages()) {
            return;
        }
        for (int page = 0; page < model_->document().pageCount; ++page) {
            // With three pages the second argument runs false, true, true: the first call selects
            // like the page buttons do, and the following ones extend that selection.
            model_->selectPage(page, page > 0, false);
        }
    });
}

void PDFEditorWindowController::updateWindow() {
    // The destructor releases the window before the rest of the controller, so there may be none
    // to update.
    if (!window_) {
        return;
    }
    // Qt replaces "[*]" with its mark for unsaved changes, or with nothing, according to
    // setWindowModified(). Without the placeholder the mark would have no place in the title.
    window_->setWindowTitle(model_->displayName() + QStringLiteral("[*]"));
    window_->setWindowModified(model_->hasUnsavedChanges());
    // A document that has no file yet gives an empty path, which also clears an earlier one.
    window_->setWindowFilePath(model_->path().value_or(QString()));
}

// Uses the stored root folder, or one in the user's documents when none is set, and adds a PDF
// subfolder: a root of /data gives /data/PDF. The folder is created on the way, so asking for it
// touches the disk.
QString PDFEditorWindowController::defaultFolder() {
    QString root = UserDefaults::standard().stringValue(kStorageRootKey);
    if (root.isEmpty()) {
        root = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                   .filePath(QStringLiteral("Brimvale"));
    }
    const QString folder = QDir(root).filePath(QStringLiteral("PDF"));
    // A folder that cannot be made is not reported: the panels open all the same.
    QDir().mkpath(folder);
    return folder;
}

// The list changes as windows open and close, so a caller should not keep iterators across
// anything that could do either.
const std::vector<PDFEditorWindowController*>& PDFEditorWindowController::openControllers() {
    return controllers();
}

// Replaces any earlier request; an empty function brings back the behaviour of closing one window.
void PDFEditorWindowController::setQuitRequest(std::function<void()> request) {
    quitRequest() = std::move(request);
}

// Opens a file at most once. Both paths are compared in canonical form, so two spellings of the
// same file lead to the same window, which is brought forward without reading the file again.
void PDFEditorWindowController::open(const QString& path) {
    const QString key = PDFEditorModel::canonicalPath(path);
    for (auto* controller : controllers()) {
        const auto& shown = controller->model().path();
        // A model without a path has no file to compare and never matches.
        if (shown && PDFEditorModel::canonicalPath(*shown) == key) {
            controller->window().show();
            controller->window().raise();
            controller->window().activateWindow();
            return;
        }
    }
    // The cause in the app's language: missing, not permitted, a folder, a disk error.
    std::optional<QByteArray> data;
    try {
        // The limit is the largest value of the type, so in practice no file is turned down for
        // its size here.
        data = readFile(path, std::numeric_limits<qint64>::max());
    } catch (const FileError& error) {
        // Thrown anew with a sentence for the user, while path and code are kept for callers that
        // look at the cause.
        throw FileError(fileErrorSentence(error), path, error.code());
    }
    // No data without an exception is treated as a missing file and reported with the matching
    // code.
    if (!data) {
        throw FileError(fileNotReadSentence(path, ENOENT), path, ENOENT);
    }
    try {
        open(std::make_unique<PDFEditorModel>(*data, path));
    } catch (const PDFToolError& refusal) {
        throw PDFToolError(refusal, QFileInfo(path).fileName());  // the alert names the file it is about
    }
}

// Takes over the model and leaves the controller to delete itself after its window closes. The
// returned reference is good only until then.
PDFEditorWindowController& PDFEditorWindowController::open(std::unique_ptr<PDFEditorModel> model) {
    auto* controller = new PDFEditorWindowController(std::move(model));
    controllers().push_back(controller);
    controller->window().show();
    controller->window().raise();
    controller->window().activateWindow();
    // The notice blocks, so it is put off until this function has returned and the window can be
    // drawn. The controller is the timer's context: if it is deleted first, the notice is dropped.
    if (controller->model().document().repaired) {
        // Once, when the window opens: saving writes the repaired structure, which is what the
        // user should keep, but a copy leaves the damaged original for whoever wants to look.
        QTimer::singleShot(0, controller, [controller] {
            dialogs().showError(
                &controller->window(),
                Localizer::tr("This PDF was damaged and has been repaired. Use Save As to keep the "
                              "repaired document in a separate file."));
        });
    }
    return *controller;
}

// A file that fails does not stop the ones after it; its sentence is collected, and the rest still
// open.
void PDFEditorWindowController::open(const QStringList& paths) {
    QStringList failures;
    for (const QString& path : paths) {
        try {
            open(path);
        } catch (const Error& error) {
            failures.append(fileErrorSentence(error));
        }
    }
    if (failures.isEmpty()) {
        return;
    }
    // After the caller's routing has returned: one alert after the other.
    QTimer::singleShot(0, qApp, [failures] {
        // The sentences were captured by value, since the local list is gone by now. They have no
        // parent window because a failed file has none.
        for (const QString& message : failures) {
            dialogs().showError(nullptr, message);
        }
    });
}

// Asks about each changed document in turn and returns false as soon as one answer or one save
// speaks against quitting. It closes no window itself.
bool PDFEditorWindowController::canTerminate() {
    // Collected beforehand because the list can change while an alert is open. A QPointer turns
    // null if its controller is deleted in the meantime.
    std::vector<QPointer<PDFEditorWindowController>> changed;
    for (auto* controller : controllers()) {
        if (controller->model().hasUnsavedChanges()) {
            changed.emplace_back(controller);
        }
    }
    for (const auto& controller : changed) {
        // Checked again just before asking: an earlier alert left time for this document to be
        // saved or closed.
        if (!controller || !controller->model().hasUnsavedChanges()) {
            continue;
        }
        controller->window().raise();
        controller->window().activateWindow();
        switch (dialogs().askToSave(&controller->window(), controller->model().displayName())) {
            case CloseAnswer::save:
                // A save that fails, or whose file panel is cancelled, stops the quit, as going on
                // would lose the changes.
                if (!controller->save(false)) {
                    return false;
                }
                break;
            case CloseAnswer::discard:
                // Moves on to the next document; the model keeps its changes and the window stays
                // open, so a later cancel still finds everything in place.
                break;
            case CloseAnswer::cancel:
                return false;
        }
    }
    return true;
}

// True means the model's save finished without an error. Both confirmClose() and canTerminate()
// depend on this, because they go on to let the document go.
bool PDFEditorWindowController::save(bool saveAs) {
    std::optional<QString> target;
    // A document without a path has nowhere to save to, so plain Save asks for a place just as
    // Save As does.
    if (!saveAs && model_->path()) {
        target = model_->path();
    } else {
        target = dialogs().chooseSavePath(window_.get(), model_->displayName());
    }
    if (!target) {
        return false;
    }
    try {
        // A failure arrives as an exception; it is shown here and reported as false, so callers
        // need no handling of their own.
        model_->save(*target);
    } catch (const Error& error) {
        dialogs().showError(window_.get(), fileErrorSentence(error));
        return false;
    }
    return true;
}

// Decides whether the window may close. An unchanged document closes without a question; otherwise
// the window comes forward first, so the user sees which document is meant.
bool PDFEditorWindowController::confirmClose() {
    if (!model_->hasUnsavedChanges()) {
        return true;
    }
    window_->raise();
    window_->activateWindow();
    switch (dialogs().askToSave(window_.get(), model_->displayName())) {
        case CloseAnswer::save:
            // The window closes only if the save worked; cancelling the file panel keeps it open
            // too.
            return save(false);
        case CloseAnswer::discard:
            return true;
        case CloseAnswer::cancel:
            return false;
    }
    // Reached only by a value outside the three answers, and then the window stays open.
    return false;
}

// Leaves the list at once, so open() cannot raise a window that is going away. The deletion waits
// for the event loop, because this is called from the close handler of the window that the
// controller owns.
void PDFEditorWindowController::closed() {
    auto& list = controllers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    deleteLater();
}

}  // namespace brimvale
