/*
 * Shows the install command of one helper tool as selectable text on a drawn plate, with a button
 * that copies it. The label and the clipboard both take their text from command(), so the whole
 * command is copied, whatever part of the label is selected.
 */
#include "downloads/views/downloads_install_command.h"

#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace {

// The command on a field-coloured rounded plate with a thin border.
class CommandPlate : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before QLabel opens its own: a widget can have
            // only one active painter at a time. The text must also come last, or the plate would
            // cover it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // Half a pixel in on each side keeps the 1-pixel line within the widget: centred on
            // 0.5, it covers 0 to 1.
            const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(plate, 4, 4);
            painter.fillPath(path, TasksPalette::fieldBackground.resolved());
            painter.setPen(QPen(TasksPalette::border.resolved(), 1));
            painter.drawPath(path);
        }
        QLabel::paintEvent(event);
    }
};

}  // namespace

QString DownloadsInstallCommand::command(DownloadHelperTool tool) {
    switch (tool) {
        case DownloadHelperTool::ytDLP:
            return QStringLiteral("sudo apt install yt-dlp");
        case DownloadHelperTool::ffmpeg:
            return QStringLiteral("sudo apt install ffmpeg");
        case DownloadHelperTool::aria2c:
            // The package is aria2; aria2c is its program.
            return QStringLiteral("sudo apt install aria2");
    }
    // Reached only by a value outside the enumerators, which gives an empty command.
    return {};
}

DownloadsInstallCommand::DownloadsInstallCommand(DownloadHelperTool tool, QWidget* parent)
    : QWidget(parent), tool_(tool) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    text_ = new CommandPlate(command(tool), this);
    text_->setObjectName(QStringLiteral("downloadsInstallCommandText"));
    text_->setFont(tasksMonospacedFont(12));
    // The margins are part of the label's size hint, so the plate reaches 7 pixels past the text
    // at the sides and 3 above and below.
    text_->setContentsMargins(7, 3, 7, 3);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, TasksPalette::text.resolved());
    text_->setPalette(palette);
    layout->addWidget(text_, 0, Qt::AlignVCenter);
    copy_ = new TasksIconButton(QStringLiteral("doc.on.doc"),
                                QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Copy Command")), this);
    copy_->setObjectName(QStringLiteral("downloadsCopyCommandButton"));
    connect(copy_, &TasksIconButton::clicked, this, [this] { copy(); });
    layout->addWidget(copy_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

void DownloadsInstallCommand::copy() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(command(tool_));
}

}  // namespace brimvale
