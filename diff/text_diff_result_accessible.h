#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace brimvale {

class TextDiffResultList;

// What assistive technology reads from the result list, which paints its items instead of
// making a widget per item: each display item is a child, a row named by its sides ("Removed",
// "Added", line numbers and texts) and a fold a button named by its unchanged lines, whose
// press opens it.
class TextDiffResultAccessible : public QAccessibleWidget {
public:
    explicit TextDiffResultAccessible(TextDiffResultList* list);
    ~TextDiffResultAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Forgets the item interfaces; the list calls it whenever its items change.
    void itemsChanged();
    // Installs the factory that makes one for every result list; idempotent.
    static void install();

private:
    TextDiffResultList* list() const;
    mutable std::vector<QAccessible::Id> children_;
};

}  // namespace brimvale
