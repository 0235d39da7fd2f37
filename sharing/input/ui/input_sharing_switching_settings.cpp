/*
 * Builds the card's fixed part, the heading and the edge picker, once in the constructor, and
 * rebuilds the shortcut rows from nothing on each refresh(). A clicked edge goes straight to the
 * session; a clicked shortcut button hands its target, the session and the window to the recorder.
 * The recorder's changed signal leads back to refresh(), which reads the edge and shortcuts from
 * the capture, the rows from the session and the running recording from the recorder. The card
 * keeps no copy of these settings except shownRows_, which serves to notice that the rows changed
 * during a recording.
 */
#include "sharing/input/ui/input_sharing_switching_settings.h"

#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/localizer.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/input_sharing_shortcut_recorder.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

const char* kRowNameStyle = "font-size: 14px; font-weight: 500; color: #142541;";

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E3E9F2; border: none;"));
    return line;
}

}  // namespace

InputSharingSwitchingSettings::InputSharingSwitchingSettings(InputSharingSession& session,
                                                             InputSharingShortcutRecorder& recorder, QWidget* parent)
    : QFrame(parent), session_(session), recorder_(recorder) {
    setObjectName(QStringLiteral("inputSharing.switchingSettings"));
    // The dot in the object name has to be escaped, since a style sheet would read a bare dot as
    // the start of another selector. Selecting by name keeps the border off the labels and
    // dividers inside, which are QFrames too.
    setStyleSheet(QStringLiteral("QFrame#inputSharing\\.switchingSettings { background: #FFFFFF; border: 1px solid "
                                 "#D5DFED; border-radius: 14px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(17, 17, 17, 17);
    column->setSpacing(0);

    auto* heading = new QLabel(Localizer::tr("Switching Settings"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 600; color: #142541;"));
    heading->setAccessibleName(heading->text());
    column->addWidget(heading);
    column->addSpacing(8);

    auto* edgeRow = new QWidget(this);
    edgeRow->setMinimumHeight(43);
    auto* edgeLayout = new QHBoxLayout(edgeRow);
    edgeLayout->setContentsMargins(0, 0, 0, 0);
    edgeLayout->setSpacing(12);
    const QString positionText = Localizer::tr("Other Mac position");
    auto* positionLabel = new QLabel(positionText, edgeRow);
    positionLabel->setStyleSheet(QString::fromLatin1(kRowNameStyle));
    edgeLayout->addWidget(positionLabel);
    edgeLayout->addStretch();
    auto* picker = new QWidget(edgeRow);
    picker->setObjectName(QStringLiteral("inputSharingEdge"));
    picker->setAccessibleName(positionText);
    picker->setMaximumWidth(260);
    auto* pickerLayout = new QHBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(0);
    edges_ = new QButtonGroup(this);
    edges_->setExclusive(true);
    const std::array<std::pair<SharingEdge, QString>, 4> segments = {{
        {SharingEdge::left, Localizer::tr("Left")},
        {SharingEdge::right, Localizer::tr("Right")},
        {SharingEdge::top, Localizer::tr("Above")},
        {SharingEdge::bottom, Localizer::tr("Below")},
    }};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        auto* segment = new QPushButton(segments[i].second, picker);
        segment->setObjectName(QStringLiteral("inputSharingEdge.%1").arg(static_cast<int>(segments[i].first)));
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        // Only the outer corners are rounded so that the segments join into one bar: index 0 gets
        // the left pair, index 3 of the four gets the right pair, and the two between get none.
        const QString radius = i == 0 ? QStringLiteral("border-top-left-radius: 6px; border-bottom-left-radius: 6px;")
                               : i + 1 == segments.size()
                                   ? QStringLiteral("border-top-right-radius: 6px; border-bottom-right-radius: 6px;")
                                   : QString();
        segment->setStyleSheet(
            QStringLiteral("QPushButton { background: #EEF2F8; color: #142541; border: 1px solid #C9D4E5; padding: 4px "
                           "12px; %1 } QPushButton:checked { background: #125DDD; color: #FFFFFF; border-color: "
                           "#125DDD; } QPushButton:focus { border: 2px solid #0B3F99; } QPushButton:disabled { color: #5F6F86; } "
                           // Still readable while forwarding: the chosen side in a pale accent.
                           "QPushButton:checked:disabled { background: #C9D8F2; color: #142541; border-color: #9DB6E0; }")
                .arg(radius));
        // The button's id is the raw value of its edge. The click handler below and the lookup in
        // refresh() both depend on this, so the order of the segments can change without touching
        // either.
        edges_->addButton(segment, static_cast<int>(segments[i].first));
        pickerLayout->addWidget(segment);
    }
    // idClicked comes from a click and not from setChecked(), so refresh() can mark the current
    // edge without writing it back to the session. An id that matches no edge is ignored.
    connect(edges_, &QButtonGroup::idClicked, this, [this](int id) {
        if (const auto edge = sharingEdgeFromRaw(id)) {
            session_.setPeerEdge(*edge);
        }
    });
    edgeLayout->addWidget(picker);
    column->addWidget(edgeRow);

    rows_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    column->addWidget(rows_);

    // refresh() uses edges_ and rowsLayout_, so both have to exist before this connection and the
    // first call.
    connect(&recorder_, &InputSharingShortcutRecorder::changed, this, &InputSharingSwitchingSettings::refresh);
    refresh();
}

void InputSharingSwitchingSettings::refresh() {
    if (auto* checked = edges_->button(static_cast<int>(session_.capture().edge()))) {
        checked->setChecked(true);
    }
    const auto rows = session_.shortcutRows();
    // Only a change of the rows ends a recording. A refresh with equal rows, such as one that
    // shows a new prompt, must leave it running.
    if (rows != shownRows_ && recorder_.target()) {
        // The row being recorded may be gone.
        recorder_.stopRecording();
    }
    shownRows_ = rows;
    // takeAt() gives null once the layout is empty, which ends the loop. Deleting the layout item
    // does not delete its widget, so the two are disposed of separately.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // A row's own button may be what asked for this refresh.
        if (QWidget* old = item->widget()) {
            old->hide();
            // The old widgets remain children of the card until the event loop deletes them.
            // Without clearing the names, a search for a row's button by name could find the old
            // one instead of its replacement.
            for (QObject* child : old->findChildren<QObject*>()) {
                child->setObjectName(QString());
            }
            // Deleting at once could destroy a button while its clicked signal is still being
            // delivered.
            old->deleteLater();
        }
        delete item;
    }
    const auto& shortcuts = session_.capture().switchShortcuts();
    int index = 0;
    for (const auto& row : rows) {
        // The divider goes above its row, so the first one separates the shortcuts from the edge
        // picker and none follows the last row.
        QFrame* separator = divider(rows_);
        rowsLayout_->addWidget(separator);
        auto* line = new QWidget(rows_);
        line->setMinimumHeight(43);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        const QString title = InputSharingShortcuts::title(row.target);
        const QString name = row.isOffline ? Localizer::tr("%@ (offline)", title) : title;
        auto* label = new QLabel(name, line);
        label->setObjectName(QStringLiteral("inputSharing.shortcutName.%1").arg(index));
        label->setStyleSheet(QString::fromLatin1(kRowNameStyle));
        layout->addWidget(label);
        layout->addStretch();

        // With no recording the recorder has no target, which equals no row, so all rows then show
        // their shortcut.
        const bool recording = recorder_.target() == row.target;
        const auto shortcut = shortcuts.shortcut(row.target);
        auto* button = new QPushButton(line);
        button->setObjectName(QStringLiteral("inputSharing.shortcut.%1").arg(index));
        button->setMinimumWidth(34);
        QString text;
        // Stays empty for a target without a shortcut, so the accessible description then claims
        // no value, while the button's text still offers to set one.
        QString value;
        if (recording) {
            text = recorder_.prompt();
            value = recorder_.prompt();
        } else if (shortcut) {
            text = shortcut->displayText();
            value = text;
        } else {
            text = Localizer::tr("Set shortcut…");
        }
        button->setText(text);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: #F4F7FB; border: 1px solid #C9D4E5; border-radius: 7px; padding: "
                           "5px 12px; color: %1; }"
                           "QPushButton:focus { border: 2px solid #0B3F99; } QPushButton:disabled { color: #5F6F86; }")
                .arg(recording ? QStringLiteral("#125DDD") : QStringLiteral("#142541")));
        QFont font = button->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, recording ? 0 : 1.5);
        button->setFont(font);
        button->setToolTip(Localizer::tr("Click to record a shortcut for this screen center."));
        button->setAccessibleName(Localizer::tr("Record shortcut for %@", name));
        button->setAccessibleDescription(value);
        // Copied into the handler because rows ends with this call while the button lives on.
        // window() is asked for at the click, so the recorder gets the window the card is in by
        // then.
        const InputSharingTarget target = row.target;
        connect(button, &QPushButton::clicked, this,
                [this, target] { recorder_.record(target, session_, window()); });
        layout->addWidget(button);
        rowsLayout_->addWidget(line);
        // Rows made after the panel is on screen do not show by themselves.
        separator->show();
        line->show();
        ++index;
    }
}

}  // namespace brimvale
