#pragma once

#include <QMessageBox>
#include <QUuid>

#include <functional>

namespace brimvale {

// Asks whether to disconnect the other device that controls a busy computer and connect from
// this one. Accepting calls `accept` with the offer's id; "Cancel" and dismissing the alert
// both call `dismiss`, which drops the offer.
class ConnectionTakeoverAlert : public QMessageBox {
    Q_OBJECT

public:
    ConnectionTakeoverAlert(QUuid offer, std::function<void(const QUuid&)> accept, std::function<void()> dismiss,
                            QWidget* parent = nullptr);

    QAbstractButton* takeoverButton() const { return takeover_; }
    QAbstractButton* cancelButton() const { return cancel_; }

private:
    void answer();


    QUuid offer_;
    std::function<void(const QUuid&)> accept_;
    std::function<void()> dismiss_;
    QAbstractButton* takeover_;
    QAbstractButton* cancel_;
    bool answered_ = false;
};

}  // namespace brimvale
