#pragma once

#include "diff/text_diff_result.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace brimvale {

// The notice shown in place of changes when a result has no hunks, saying why differing texts
// show none.
class TextDiffNoDifferences : public QWidget {
    Q_OBJECT

public:
    explicit TextDiffNoDifferences(QWidget* parent = nullptr);

    void setResult(const TextDiffResult& result);
    // The message keys, in order.
    static QStringList messages(const TextDiffResult& result);
    QStringList shownMessages() const;

private:
    QVBoxLayout* messages_;
};

}  // namespace brimvale
