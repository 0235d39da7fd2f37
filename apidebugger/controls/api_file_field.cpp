/*
 * Shows one chosen path in a label and lets the user replace it through a dialog. The stored full
 * path is the only state; the label's text, colour and tooltip are derived from it again whenever
 * it changes or the field is resized. Setting a path from code is silent, while a choice in the
 * dialog stores the path and then emits the signal.
 */
#include "apidebugger/controls/api_file_field.h"

#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace brimvale {

// The home folder must match as a whole path component: with home "/home/u", "/home/u/a.json"
// becomes "~/a.json" but "/home/user2/a.json" stays as it is. A home of "/" is skipped, since the
// root itself would otherwise read "~".
QString abbreviatedApiPath(const QString& path) {
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != QStringLiteral("/") &&
        (path == home || path.startsWith(home + QLatin1Char('/')))) {
        return QStringLiteral("~") + path.mid(home.size());
    }
    return path;
}

ApiFileField::ApiFileField(bool compact, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("apiFileField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("apiFilePath"));
    // Without this the label could take a path that looks like markup for rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(tasksMonospacedFont(12.5));
    label_->setMinimumWidth(40);
    // The label's text is cut to its width, so its width must not depend on the text; otherwise a
    // long path would push the whole row wider.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    choose_ = new TasksButton(compact ? Localizer::tr("Choose…") : Localizer::tr("Choose File…"), {}, this);
    choose_->setObjectName(QStringLiteral("apiChooseFile"));
    connect(choose_, &QPushButton::clicked, this, &ApiFileField::chooseFile);
    row->addWidget(label_, 1);
    row->addWidget(choose_);
    showPath();
}

void ApiFileField::setPath(const QString& path) {
    if (path == path_) {
        return;
    }
    path_ = path;
    showPath();
}

void ApiFileField::chooseFile() {
    auto* dialog = new QFileDialog(window(), Localizer::tr("Choose File…"));
    dialog->setObjectName(QStringLiteral("apiFileDialog"));
    // Each call makes a new dialog, which deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    startInLastFolder(*dialog, QStringLiteral("apiDebugger.file"));
    dialog->setLabelText(QFileDialog::Accept, Localizer::tr("Choose"));
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<ApiFileField> self(this);
    // The dialog belongs to the window and may outlive this field; with the field as context, the
    // connection ends when the field is destroyed.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& file) {
        if (self && !file.isEmpty()) {
            // Stored before the signal, so a listener that reads the path gets the new one.
            self->setPath(file);
            Q_EMIT self->pathChosen(file);
        }
    });
    dialog->open();
}

void ApiFileField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The label has a new width now, so the path is cut afresh from the full one rather than from
    // the text already shortened.
    showPath();
}

void ApiFileField::showPath() {
    QPalette colors = label_->palette();
    colors.setColor(QPalette::WindowText,
                    path_.isEmpty() ? tasksSecondaryText.resolved() : tasksPrimaryText.resolved());
    label_->setPalette(colors);
    // Written as escaped rich text, so a path holding markup shows literally.
    label_->setToolTip(path_.isEmpty() ? QString()
                                       : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(path_.toHtmlEscaped()));
    if (path_.isEmpty()) {
        label_->setText(Localizer::tr("No file chosen"));
        return;
    }
    // The home folder is abbreviated before cutting, which leaves more room for the rest; the
    // floor of 40 equals the label's minimum width.
    label_->setText(label_->fontMetrics().elidedText(abbreviatedApiPath(path_), Qt::ElideMiddle,
                                                     std::max(40, label_->width())));
}

}  // namespace brimvale
