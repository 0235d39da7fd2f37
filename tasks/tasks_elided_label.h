#pragma once

#include <QLabel>
#include <QString>

namespace brimvale {

// One line of text that, when narrower than the text, shows its start and end around "…"
// (names and paths keep what tells them apart). Setting the text makes the whole text its
// tooltip; a caller that wants another tooltip sets it afterwards.
class TasksElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit TasksElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    void setFullText(const QString& text);

    // It may shrink to a few characters; the layout gives it what room there is.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString fullText_;
};

}  // namespace brimvale
