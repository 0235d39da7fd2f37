#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace brimvale {

// Asks for the text of a text or watermark mark, over the editor window: "Add Text" for a new
// mark, "Edit Text" for one that exists. Save accepts, Cancel rejects.
class AnnotationTextPrompt : public QDialog {
    Q_OBJECT

public:
    AnnotationTextPrompt(bool editing, const QString& text, QWidget* parent);

    QString text() const;

private:
    QLineEdit* field_;
};

}  // namespace brimvale
