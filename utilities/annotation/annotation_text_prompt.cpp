/*
 * Builds a small window-modal dialog around one line edit, which the caller reads through text()
 * once the dialog has closed.
 */
#include "utilities/annotation/annotation_text_prompt.h"

#include "foundation/localization/localizer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {
// Every widget is a child of the dialog and goes with it. The object names stay the same in every
// language, so lookups by name don't depend on the translated labels.
AnnotationTextPrompt::AnnotationTextPrompt(bool editing, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("annotationTextPrompt"));
    const QString title = editing ? Localizer::tr("Edit Text") : Localizer::tr("Add Text");
    setWindowTitle(title);
    // Blocks only the parent window and its ancestors; other windows stay usable.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    field_ = new QLineEdit(text, this);
    field_->setObjectName(QStringLiteral("annotationTextField"));
    field_->setPlaceholderText(Localizer::tr("Enter text"));
    field_->setMinimumWidth(360);
    layout->addWidget(field_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(Localizer::tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("annotationTextSave"));
    // Return in the field triggers the default button, so it saves.
    save->setDefault(true);
    QPushButton* cancel = buttons->addButton(Localizer::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("annotationTextCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    field_->setFocus();
}

// The text comes back as typed, untrimmed and possibly empty, and also after Cancel, so the caller
// has to check the dialog's result.
QString AnnotationTextPrompt::text() const {
    return field_->text();
}

}  // namespace brimvale
