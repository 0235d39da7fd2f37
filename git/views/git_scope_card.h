#pragma once

#include <QAbstractButton>
#include <QString>

namespace brimvale {

// One of the two cards at the top of the Git workspace: which computer's repositories are
// worked on. Kind and name on the first line, a detail below, a check mark and a blue tint when
// it is the chosen one.
class GitScopeCard : public QAbstractButton {
    Q_OBJECT

public:
    GitScopeCard(bool remote, QWidget* parent = nullptr);

    bool remote() const { return remote_; }
    void setContent(const QString& title, const QString& detail, bool selected);
    const QString& title() const { return title_; }
    const QString& detail() const { return detail_; }
    bool selected() const { return selected_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont detailFont() const;

    bool remote_;
    QString title_;
    QString detail_;
    bool selected_ = false;
};

}  // namespace brimvale
