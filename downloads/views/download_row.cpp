/*
 * Shows one download as a row and passes what the user does to the model. display() copies the
 * entry into item_ and refreshes the widgets, and it has the buttons rebuilt only when the status
 * changes. The two menus are filled from item_ as they open. Buttons and menus do not alter item_:
 * they call the model or the desktop, and the row looks different only after the next display().
 * The model is held by reference and must outlive the row.
 */
#include "downloads/views/download_row.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_file_manager.h"
#include "downloads/views/download_kind_tile.h"
#include "downloads/views/download_progress_text.h"
#include "downloads/views/downloads_progress_bar.h"
#include "foundation/controls/menu_arrow.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

// Builds the lasting frame: the tile, the column of texts and the layout for the buttons, which
// stays empty until display() has it filled. The widgets belong to the row as their parent;
// actions_ starts without one and is taken over by the outer layout when it is added at the end.
DownloadRow::DownloadRow(DownloadsModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      name_(new TasksElidedLabel({}, this)),
      bar_(new DownloadsProgressBar(this)),
      status_(new QLabel(this)),
      failure_(new QLabel(this)),
      detail_(new QLabel(this)),
      choose_(new TasksButton(QString(), {.prominent = true}, this)),
      actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("downloadsRow"));
    QFont nameFont = name_->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() + 1);
    nameFont.setWeight(QFont::DemiBold);
    name_->setFont(nameFont);
    status_->setObjectName(QStringLiteral("downloadsRowStatus"));
    failure_->setObjectName(QStringLiteral("downloadsRowFailure"));
    detail_->setObjectName(QStringLiteral("downloadsRowDetail"));
    // A server's words and a folder's name are shown as written, never read as markup.
    failure_->setTextFormat(Qt::PlainText);
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    // Lets the user select and copy the words of a failure.
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* info = new QVBoxLayout;
    info->setSpacing(5);
    info->addWidget(name_);
    info->addWidget(bar_);
    info->addWidget(status_);
    info->addWidget(failure_);
    info->addWidget(detail_);
    choose_->setObjectName(QStringLiteral("downloadsChoose"));
    // Otherwise the Return key could press this button when the row sits in a dialog.
    choose_->setAutoDefault(false);
    // This button is made once and lives as long as the row, so the id is read at the click and
    // belongs to the entry shown last.
    connect(choose_, &QAbstractButton::clicked, this, [this] { model_.reopenPrompt(item_.id); });
    info->addWidget(choose_, 0, Qt::AlignLeft);
    actions_->setSpacing(2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 11, 14, 11);
    layout->setSpacing(12);
    tile_ = new DownloadKindTile(this);
    layout->addWidget(tile_, 0, Qt::AlignVCenter);
    // Stretch 1 gives the texts the spare width, while the tile and the buttons keep their own.
    layout->addLayout(info, 1);
    layout->addLayout(actions_);
}

void DownloadRow::display(const DownloadItem& item, const std::optional<DownloadLiveStats>& live) {
    // Comes first because rebuildButtons() below reads item_, as the click handlers and the menus
    // do later.
    item_ = item;
    tile_->display(item.kind, item.status);
    name_->setFullText(DownloadProgressText::name(item));
    name_->setToolTip(item.source);
    bar_->setVisible(DownloadProgressText::showsBar(item));
    const DownloadProgressText::Bar bar = DownloadProgressText::bar(item);
    bar_->setProgress(bar.fraction, bar.color);
    status_->setText(DownloadProgressText::text(item, live));
    // The whole palette is copied and one colour changed, so the label keeps its others. It is set
    // at each call, so a retried entry loses its red again.
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText,
                     (item.status == DownloadStatus::failed ? tasksRed : tasksSecondaryText).resolved());
    status_->setPalette(palette);
    // The two flags exclude each other, since they ask for different statuses; that is why a
    // failure's detail and a completed entry's note can share detail_. A failed entry that carries
    // no failure shows just its status line.
    const bool failed = item.status == DownloadStatus::failed && item.failure;
    const bool noted = item.status == DownloadStatus::completed && item.note;
    failure_->setVisible(failed);
    // A failure without detail hides the label, so the empty text set below is not seen.
    detail_->setVisible((failed && item.failure->detail) || noted);
    if (failed) {
        failure_->setText(localizedStringForAppLanguage(item.failure->message));
        detail_->setText(DownloadProgressText::detail(*item.failure));
    } else if (noted) {
        detail_->setText(DownloadProgressText::sentence(*item.note));
    }
    choose_->setVisible(item.status == DownloadStatus::needsInput);
    choose_->setText(item.kind == DownloadKind::webpage ? Localizer::tr("Choose Files…")
                                                         : Localizer::tr("Choose Format…"));
    // Progress updates come with an unchanged status and leave the buttons alone. Rebuilding each
    // time would break off a press halfway and close an open More menu, as that menu belongs to a
    // button deleted here.
    if (buttonsFor_ != item.status) {
        buttonsFor_ = item.status;
        rebuildButtons();
    }
}

// Throws the old buttons away and adds those that fit the status, then the More button, which
// every status gets.
void DownloadRow::rebuildButtons() {
    // takeAt() hands the layout item over to the caller, and deleting that item does not delete
    // its widget, so both are deleted. It returns null once the layout is empty, which ends the
    // loop.
    while (QLayoutItem* old = actions_->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    // Copied into the handlers below, so each of those buttons keeps the id it was made for.
    const QUuid id = item_.id;
    const auto add = [&](const char* symbol, const char* title, const char* identifier, auto action) {
        auto* button = new TasksIconButton(QString::fromLatin1(symbol), QString::fromUtf8(title), this);
        button->setObjectName(QString::fromLatin1(identifier));
        // With the row as context, the connection ends when either the button or the row is
        // deleted.
        connect(button, &QAbstractButton::clicked, this, action);
        actions_->addWidget(button);
        // A child created when its parent is already on screen starts hidden.
        button->show();
    };
    const auto cancel = [this, id] { model_.cancel(id); };
    switch (item_.status) {
    case DownloadStatus::queued:
    case DownloadStatus::downloading:
    case DownloadStatus::processing:
        // A web page entry can be cancelled in these states but gets no Pause.
        if (item_.kind != DownloadKind::webpage) {
            add("pause.fill", QT_TRANSLATE_NOOP("Localizable", "Pause"), "downloadsPause",
                [this, id] { model_.pause(id); });
        }
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::probing:
    case DownloadStatus::needsInput:
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::seeding:
        add("stop.circle", QT_TRANSLATE_NOOP("Localizable", "Stop Seeding"), "downloadsStopSeeding",
            [this, id] { model_.stopSeeding(id); });
        add("magnifyingglass", QT_TRANSLATE_NOOP("Localizable", "Show in Finder"), "downloadsReveal",
            [this] { revealInFileManager(); });
        break;
    case DownloadStatus::paused:
        // Resume and Retry both end in retry(); the row draws no further distinction between them.
        add("play.fill", QT_TRANSLATE_NOOP("Localizable", "Resume"), "downloadsResume",
            [this, id] { model_.retry(id); });
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::completed:
        add("arrow.up.forward.app", QT_TRANSLATE_NOOP("Localizable", "Open"), "downloadsOpen",
            [this] { openOutput(); });
        add("magnifyingglass", QT_TRANSLATE_NOOP("Localizable", "Show in Finder"), "downloadsReveal",
            [this] { revealInFileManager(); });
        break;
    case DownloadStatus::failed:
    case DownloadStatus::cancelled:
        add("arrow.clockwise", QT_TRANSLATE_NOOP("Localizable", "Retry"), "downloadsRetry",
            [this, id] { model_.retry(id); });
        add("trash", QT_TRANSLATE_NOOP("Localizable", "Remove"), "downloadsRemove",
            [this, id] { model_.remove(id); });
        break;
    }
    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("downloadsMore"));
    more->setText(QStringLiteral("…"));
    more->setToolTip(Localizer::tr("More"));
    more->setAccessibleName(Localizer::tr("More"));
    more->setAutoRaise(true);
    more->setFixedSize(30, 30);
    more->setPopupMode(QToolButton::InstantPopup);
    dropMenuArrow(*more);
    // The menu is a child of the button, so it goes with it when the buttons are rebuilt.
    auto* menu = new QMenu(more);
    // Filled as it opens, so it always offers what the entry allows now.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Without this, each opening would add all the entries once more below the old ones.
        menu->clear();
        fillMenu(*menu);
    });
    more->setMenu(menu);
    actions_->addWidget(more);
    more->show();
}

// Fills both the More menu and the context menu, so the two offer the same. The choice rests on
// item_ at the moment of opening.
void DownloadRow::fillMenu(QMenu& menu) const {
    const QUuid id = item_.id;
    // The handlers that change or remove the entry capture this reference and the id, not the row,
    // and have the model as context. They use nothing of the row, which may be deleted while the
    // model does its work.
    DownloadsModel& model = model_;
    // An unfinished download can be shown too, as soon as its partial file is known.
    if (item_.outputURL || item_.partURL) {
        menu.addAction(Localizer::tr("Show in Finder"), this, [this] { revealInFileManager(); });
    }
    if (item_.status == DownloadStatus::completed && item_.outputURL) {
        menu.addAction(Localizer::tr("Open"), this, [this] { openOutput(); });
    }
    menu.addAction(Localizer::tr("Copy Link"), this, [this] { copyLink(); });
    const std::vector<DownloadKind> kinds = alternativeKinds(item_);
    // An entry with no other kind to switch to gets no submenu, rather than an empty one.
    if (!kinds.empty()) {
        QMenu* as = menu.addMenu(Localizer::tr("Download As"));
        as->setObjectName(QStringLiteral("downloadsDownloadAs"));
        for (const DownloadKind kind : kinds) {
            // The last branch is for video, the one kind not named before it.
            const QString title = kind == DownloadKind::file      ? Localizer::tr("Download as File")
                                  : kind == DownloadKind::torrent ? Localizer::tr("Download as Torrent")
                                  : kind == DownloadKind::webpage ? Localizer::tr("Choose Links from Page")
                                                                  : Localizer::tr("Download with Video Extractor");
            as->addAction(title, &model, [&model, id, kind] { model.changeKind(id, kind); });
        }
    }
    menu.addSeparator();
    // Only the wording differs: both titles call the same remove().
    const bool finished = item_.status == DownloadStatus::seeding || item_.status == DownloadStatus::completed;
    menu.addAction(finished ? Localizer::tr("Remove from List") : Localizer::tr("Remove"), &model,
                   [&model, id] { model.remove(id); });
}

void DownloadRow::copyLink() const {
    QGuiApplication::clipboard()->setText(item_.source);
}

void DownloadRow::contextMenuEvent(QContextMenuEvent* event) {
    // Not exec(): removing the entry from the menu deletes this row.
    auto* menu = new QMenu(this);
    // Each right click makes a new menu. Without this attribute the closed ones would pile up as
    // children of the row. popup() returns at once, so the menu cannot be a local object either.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(*menu);
    menu->popup(event->globalPos());
}

void DownloadRow::openOutput() const {
    // The Open button appears on every completed entry without asking for a file, so an entry that
    // has none is caught here and the click does nothing.
    if (item_.outputURL) {
        QDesktopServices::openUrl(*item_.outputURL);
    }
}

void DownloadRow::revealInFileManager(QDBusConnection bus) const {
    // The finished file goes before the partial one. With neither, nothing happens, which matters
    // for the Show in Finder button, since it is added by status alone.
    if (const std::optional<QUrl> target = item_.outputURL ? item_.outputURL : item_.partURL) {
        showInFileManager(*target, std::move(bus));
    }
}

}  // namespace brimvale
