#include "foundation/controls/safe_answer.h"

#include <QMessageBox>
#include <QPushButton>

namespace brimvale {

void makeSafeAnswerTheDefault(QWidget& question, QAbstractButton* answer) {
    auto* safe = qobject_cast<QPushButton*>(answer);
    if (safe == nullptr) {
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(&question)) {
        box->setDefaultButton(safe);
        box->setEscapeButton(safe);
    }
    // No other button of the question is pressed by Return while the keyboard is elsewhere in it.
    // (A sheet's Escape is its own reject, the safe answer already.)
    for (QPushButton* other : question.findChildren<QPushButton*>()) {
        if (other != safe) {
            other->setDefault(false);
        }
    }
    safe->setAutoDefault(true);
    safe->setDefault(true);
    safe->setFocus(Qt::OtherFocusReason);
}

}  // namespace brimvale
