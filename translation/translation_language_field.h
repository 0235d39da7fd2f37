#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>

class QMenu;

namespace brimvale {

// A language menu of the translation page, drawn as a field: the chosen language's name and a
// chevron on the control colour. A click opens the menu; the source menu starts with
// "Auto detect". Choosing an entry emits `chosen`. Main thread.
class TranslationLanguageField : public QAbstractButton {
    Q_OBJECT

public:
    TranslationLanguageField(bool offersAuto, const QString& accessibleLabel, QWidget* parent = nullptr);

    // The label shown closed, the entries (code, name) in menu order, and the chosen code.
    void setContent(const QString& label, const QList<std::pair<QString, QString>>& entries, const QString& selection);
    const QList<std::pair<QString, QString>>& entries() const { return entries_; }
    const QString& selection() const { return selection_; }
    // The menu as it would open now; the caller owns it.
    QMenu* buildMenu(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();

    bool offersAuto_;
    QList<std::pair<QString, QString>> entries_;
    QString selection_;
};

}  // namespace brimvale
