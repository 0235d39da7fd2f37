#pragma once

#include <QWidget>

class QLabel;

namespace brimvale {

// The page of a section whose tool is not part of this build yet. It names the section and says
// so plainly, so a user never mistakes it for an empty tool.
class UnbuiltSectionPage : public QWidget {
    Q_OBJECT

public:
    // `titleKey` is the section's title as a localisation key ("Git repositories").
    explicit UnbuiltSectionPage(QString titleKey, QWidget* parent = nullptr);

    const QString& titleKey() const { return titleKey_; }
    QString heading() const;
    QString explanation() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshTexts();

    QString titleKey_;
    QLabel* heading_ = nullptr;
    QLabel* explanation_ = nullptr;
};

}  // namespace brimvale
