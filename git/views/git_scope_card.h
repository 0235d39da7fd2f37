#pragma once

#include <QAbstractButton>
#include <QString>

#include <utility>

namespace brimvale {

// One of the two cards at the top of the Git workspace: which computer's repositories are
// worked on. Kind and name on the first line, a detail below, a check mark and a blue tint when
// it is the chosen one. Either wraps onto more lines where the card is too narrow for it, so
// that nothing is cut at the smallest window.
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
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Whether some of the title or the detail does not show at the card's size (a word wider
    // than the card, or more lines than its height holds).
    bool cutsText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont detailFont() const;
    // The width the text has beside the symbol (and the check mark of the chosen card).
    int textWidth(int width) const;
    // The title as drawn at `width`: broken after its " · " when it does not fit on one line.
    QString shownTitle(int width) const;
    // The title's and the detail's heights, wrapped at `width`.
    std::pair<int, int> textHeights(int width) const;

    bool remote_;
    QString title_;
    QString detail_;
    bool selected_ = false;
};

}  // namespace brimvale
