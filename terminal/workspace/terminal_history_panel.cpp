/*
 * Builds the command history column and keeps it in step with the stored history, the search text
 * and the focused terminal. Changes from the search field, the history store and the workspace
 * model all run refresh(), which filters the store's entries and rebuilds the rows from nothing.
 * Each row carries its bare command in Qt::UserRole, and clicks and the context menu read it
 * there, because the visible text also holds a date and perhaps a count. Commands go to the
 * focused session through insertEntry(). Removing and clearing go to the store alone, and the rows
 * change when its listChanged signal arrives.
 */
#include "terminal/workspace/terminal_history_panel.h"

#include "foundation/controls/safe_answer.h"
#include "terminal/workspace/terminal_suggestion_controller.h"

#include "foundation/localization/localizer.h"
#include "platform/text/relative_date_formatter.h"
#include "platform/text/text_folding.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/workspace/terminal_palette.h"
#include "terminal/workspace/terminal_session.h"
#include "terminal/workspace/terminal_workspace_model.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

// A word matches anywhere inside the command, not only at the start of a word, and the words may
// come in another order: "GIT st" finds "git status". The result holds copies, so it stays usable
// when the store's list changes.
std::vector<TerminalHistoryEntry> filterHistoryEntries(const std::vector<TerminalHistoryEntry>& entries,
                                                       const QString& query) {
    // Query and command go through the same folding, or a typed capital or accent would not match.
    // Skipping empty parts makes "git  push" two words and a query of spaces none.
    const QStringList words =
        foldedIgnoringMarks(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return entries;
    }
    std::vector<TerminalHistoryEntry> kept;
    for (const TerminalHistoryEntry& entry : entries) {
        const QString command = foldedIgnoringMarks(entry.command);
        // The words are tested one by one, so two of them may match the same letters: "git gi"
        // keeps "git pull".
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& word) { return command.contains(word); })) {
            kept.push_back(entry);
        }
    }
    return kept;
}

namespace {

// Starts from the widget's own palette so that roles not named here keep their colours. Labels
// paint with Window and WindowText, the search field and the list with Base and Text, so both
// pairs are set. A plain child widget does not fill its background unless autoFillBackground is
// on.
void colour(QWidget* widget, const QColor& background, const QColor& text) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::PlaceholderText, terminal_palette::slate400);
    palette.setColor(QPalette::Highlight, terminal_palette::slate600);
    palette.setColor(QPalette::HighlightedText, terminal_palette::mist100);
    widget->setPalette(palette);
}

}  // namespace

// The model is held by reference and must outlive the panel. refresh() uses the search field, both
// notes and the list, so its signals are connected, and its first call made, only after all of
// them exist.
TerminalHistoryPanel::TerminalHistoryPanel(TerminalWorkspaceModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    colour(this, terminal_palette::navy700, terminal_palette::mist100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 6, 8);
    auto* title = new QLabel(Localizer::tr("Command History"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    options_ = new QToolButton(this);
    options_->setText(QStringLiteral("⋯"));
    options_->setAutoRaise(true);
    options_->setToolTip(Localizer::tr("Command History Options"));
    options_->setAccessibleName(options_->toolTip());  // read by what it does, not its "⋯"
    options_->setObjectName(QStringLiteral("terminalHistoryOptions"));
    connect(options_, &QToolButton::clicked, this, &TerminalHistoryPanel::showOptions);
    header->addWidget(options_);
    layout->addLayout(header);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(Localizer::tr("Search History"));
    // A placeholder goes as the text is typed; the name stays.
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    search_->setObjectName(QStringLiteral("terminalHistorySearch"));
    colour(search_, terminal_palette::navy900, terminal_palette::mist100);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 0, 10, 8);
    searchRow->addWidget(search_);
    layout->addLayout(searchRow);

    shellNote_ = new QLabel(this);
    shellNote_->setWordWrap(true);
    shellNote_->setContentsMargins(12, 12, 12, 12);
    colour(shellNote_, terminal_palette::navy700, terminal_palette::mist200);
    layout->addWidget(shellNote_);
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setContentsMargins(12, 12, 12, 12);
    colour(notice_, terminal_palette::navy700, terminal_palette::mist200);
    layout->addWidget(notice_);

    list_ = new QListWidget(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWordWrap(true);
    // Without this policy the list would not emit customContextMenuRequested, and the menu built
    // below would never open.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setObjectName(QStringLiteral("terminalHistoryList"));
    list_->setAccessibleName(title->text());
    colour(list_, terminal_palette::navy700, terminal_palette::mist100);
    layout->addWidget(list_, 1);
    // Notices stay at the top when there is no list below them, as tall as their wrapped lines
    // at the panel's width (a policy set without height-for-width cut them at top and bottom).
    QSizePolicy notePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    notePolicy.setHeightForWidth(true);
    shellNote_->setSizePolicy(notePolicy);
    notice_->setSizePolicy(notePolicy);
    // Takes the spare height while the list is hidden, which keeps the notes at the top and the
    // footer at the bottom. A visible list has stretch 1 and takes that height itself.
    layout->addStretch(0);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { insertEntry(item->data(Qt::UserRole).toString()); });
    connect(list_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = list_->itemAt(at);
        if (item == nullptr) {
            return;
        }
        // Copied out before the menu opens: exec() runs an event loop, in which refresh() may
        // clear the list and delete the item. The actions capture this copy, not the item.
        const QString command = item->data(Qt::UserRole).toString();
        QMenu menu(this);
        menu.addAction(Localizer::tr("Insert at Cursor"), this, [this, command] { insertEntry(command); });
        menu.addAction(Localizer::tr("Copy"), this,
                       [command] { QGuiApplication::clipboard()->setText(command); });
        menu.addSeparator();
        menu.addAction(Localizer::tr("Remove from History"), this,
                       [this, command] { model_.history().removeCommand(command); });
        // The signal gives the position in the viewport's coordinates, which is also what itemAt()
        // expects.
        menu.exec(list_->viewport()->mapToGlobal(at));
    });

    auto* footer = new QLabel(Localizer::tr("Saved only on this Mac"), this);
    footer->setContentsMargins(12, 6, 12, 6);
    footer->setToolTip(Localizer::tr(
        "Command history stays in this Mac’s Application Support folder. It isn’t synced or backed up."));
    QFont small = footer->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    footer->setFont(small);
    colour(footer, terminal_palette::navy700, terminal_palette::mist200);
    layout->addWidget(footer);

    // The shell note depends on the focused session and its status, which the model knows and the
    // store does not, so the model's signals are needed as well as listChanged. textChanged passes
    // a string that refresh() does not take; it reads the field itself.
    connect(search_, &QLineEdit::textChanged, this, &TerminalHistoryPanel::refresh);
    connect(&model_.history(), &TerminalCommandHistoryStore::listChanged, this,
            &TerminalHistoryPanel::refresh);
    connect(&model_, &TerminalWorkspaceModel::stateChanged, this, &TerminalHistoryPanel::refresh);
    connect(&model_, &TerminalWorkspaceModel::sessionsChanged, this, &TerminalHistoryPanel::refresh);
    refresh();
}

// Works out everything again from the model and the search field and keeps nothing between calls,
// so it can run at any time and as often as signals arrive. The shell note is independent of the
// rest: stored commands are still listed below it.
void TerminalHistoryPanel::refresh() {
    const auto& history = model_.history();
    const TerminalSession* session = model_.focusedSession();
    const bool otherShell = session != nullptr &&
                            session->shellIntegration() == TerminalSession::ShellIntegration::unsupported &&
                            session->status() == TerminalSession::Status::running;
    shellNote_->setVisible(otherShell);
    if (otherShell) {
        // Only the last part of the path is shown: /bin/bash gives "bash".
        shellNote_->setText(
            Localizer::tr("Command history and suggestions work with zsh. This terminal uses %@.",
                          QFileInfo(TerminalSession::loginShellPath()).fileName()));
    }
    const auto entries = filterHistoryEntries(history.list().entries, search_->text());
    // An empty history is tested first, because the filtered entries are then empty too and "No
    // matching commands." would appear without a search. With rows to show, the old text is left
    // in place, since the notice is hidden.
    if (history.list().entries.empty()) {
        notice_->setText(
            history.isRecording()
                ? Localizer::tr(
                      "Commands you run in the terminal appear here. Click one to insert it at the cursor.")
                : Localizer::tr("Saving new commands is off."));
    } else if (entries.empty()) {
        notice_->setText(Localizer::tr("No matching commands."));
    }
    notice_->setVisible(history.list().entries.empty() || entries.empty());
    list_->setVisible(!entries.empty());
    // Deletes the items, so no QListWidgetItem pointer may be kept across a refresh. The selection
    // goes with them.
    list_->clear();
    // One time for all rows, so that entries with the same last use read the same.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const TerminalHistoryEntry& entry : entries) {
        QString detail = relativeDateText(entry.lastUsed, now, locale());
        // A command used once shows only its date; one used twice reads like "5 minutes ago · 2
        // times" in English.
        if (entry.count >= 2) {
            detail += u' ' + Localizer::tr("· %lld times", entry.count);
        }
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(entry.command + u'\n' + detail, list_);
        item->setData(Qt::UserRole, entry.command);
        item->setToolTip(Localizer::tr("Insert at the cursor"));
        item->setFont(QFont(QStringLiteral("Monospace")));
    }
}

// Does nothing without a focused session. No line end is added here, so the text goes to the
// session just as stored. The focus then moves from the list to the terminal so that typing
// continues there; a session without a surface still gets the text.
void TerminalHistoryPanel::insertEntry(const QString& command) {
    TerminalSession* session = model_.focusedSession();
    if (session == nullptr) {
        return;
    }
    session->insertText(command);
    if (SurfaceContainerView* surface = session->surface()) {
        surface->setWantsFocus(true);
        surface->requestFocus();
    }
}

// The menu is built anew for each click, so its check marks show the settings of that moment. It
// can live on the stack because exec() returns only once it has closed.
void TerminalHistoryPanel::showOptions() {
    auto& history = model_.history();
    QMenu menu(this);
    QAction* recording = menu.addAction(Localizer::tr("Save New Commands"));
    recording->setCheckable(true);
    recording->setChecked(history.isRecording());
    // Connected after setChecked(), so that showing the current state does not emit toggled and
    // write the setting back. The suggestions action below keeps the same order.
    connect(recording, &QAction::toggled, this, [this](bool on) { model_.history().setRecording(on); });
    QAction* suggestions = menu.addAction(Localizer::tr("Show Command Suggestions"));
    suggestions->setCheckable(true);
    suggestions->setChecked(TerminalSuggestionController::suggestionsEnabled());
    connect(suggestions, &QAction::toggled, this, [this](bool on) {
        TerminalSuggestionController::setSuggestionsEnabled(on);
        // The setting is static on the controller, not held by one session, so the model is asked
        // to update all of them.
        model_.refreshAllSuggestions();
    });
    menu.addSeparator();
    QAction* clear = menu.addAction(Localizer::tr("Clear History…"), this, [this] {
        QMessageBox box(QMessageBox::Warning, QString(),
                        Localizer::tr("Clear command history?"), QMessageBox::NoButton, this);
        box.setInformativeText(Localizer::tr("This removes every saved command. It can’t be undone."));
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        QPushButton* confirm = box.addButton(Localizer::tr("Clear History"), QMessageBox::DestructiveRole);
        makeSafeAnswerTheDefault(box, cancel, QT_TRANSLATE_NOOP("Localizable", "Clear History"));
        box.exec();
        // The button itself is compared, since one added with its own text has no standard button
        // value for exec() to return. Cancel, or closing the box with Escape, leaves the history
        // as it was.
        if (box.clickedButton() == confirm) {
            model_.history().clear();
        }
    });
    clear->setEnabled(!history.list().entries.empty());
    menu.exec(options_->mapToGlobal(QPoint(0, options_->height())));
}

}  // namespace brimvale
