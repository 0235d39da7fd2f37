#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace brimvale {

// The small frame every text typed on a page is entered in: a note's or free-text box's text, a
// text field's value, a text run's new wording. A Qt::Popup frame: a click elsewhere closes it
// without a result. Delete, Cancel and Apply call `finish` once (Apply with the text). Main
// thread; deletes itself when closed.
class PDFTextPopover : public QFrame {
    Q_OBJECT

public:
    using Finish = std::function<void(std::optional<QString> text, bool deleting)>;

    // `title` is a key of the string tables.
    PDFTextPopover(const char* title, const QString& value, bool singleLine, bool canDelete, Finish finish,
                   QWidget* parent = nullptr);

    // Shows the frame above `anchor` (global coordinates) and puts the cursor in the text.
    void showAt(const QPoint& anchor);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void done(std::optional<QString> text, bool deleting);

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    Finish finish_;
};

}  // namespace brimvale
