#pragma once

#include <QFrame>
#include <QSet>
#include <QStringList>

#include <functional>

class QLineEdit;

namespace brimvale {

// The options of a choice field in a Qt::Popup frame: radio buttons (one value, applied at once)
// or check boxes (several values, applied with Apply or Return), and a line for a typed value
// when the field allows one. `apply` gets the chosen export values; a click elsewhere closes the
// frame without a result. Main thread; deletes itself when closed.
class PDFChoiceController : public QFrame {
    Q_OBJECT

public:
    static constexpr qint64 kEditable = 0x40000;
    static constexpr qint64 kSeveralValues = 0x200000;

    PDFChoiceController(QStringList titles, QStringList exports, qint64 flags, QSet<QString> selected,
                        std::function<void(const QStringList&)> apply, QWidget* parent = nullptr);

    void showAt(const QPoint& anchor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int index, bool on);
    void confirm();
    void finish(const QStringList& values);

    QStringList titles_;
    QStringList exports_;
    qint64 flags_;
    QSet<QString> selected_;
    QLineEdit* custom_ = nullptr;
    std::function<void(const QStringList&)> apply_;
};

}  // namespace brimvale
