/*
 * Presents the painted items of a TextDiffResultList to assistive technology as a list with
 * children. The factory set by install() wraps the widget in a TextDiffResultAccessible, which
 * makes a child interface for an index when it is first asked for and keeps its QAccessible id in
 * children_. A child holds just the list and its index, and reads text, place and state from the
 * list at the moment of the query. Because of that, itemsChanged() has to run when the items
 * change, or a kept child would silently speak for a different item.
 */
#include "diff/text_diff_result_accessible.h"

#include "diff/text_diff_result_list.h"

#include <QWidget>
#include <QWindow>

namespace brimvale {

namespace {

// One display item of the list.
class TextDiffItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TextDiffItemAccessible(TextDiffResultList* list, int index) : list_(list), index_(index) {}

    // The QPointer turns null once the list is destroyed, and the list may have become shorter
    // since this child was made. Members that index into the list check this first. The lower
    // bound needs no test, as child() refuses negative indexes.
    bool isValid() const override { return list_ && index_ < static_cast<int>(list_->itemCount()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return list_ && list_->window() ? list_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override {
        if (!isValid()) {
            return {};
        }
        switch (type) {
            case QAccessible::Name:
                return list_->accessibleName(static_cast<std::size_t>(index_));
            case QAccessible::Help:
            case QAccessible::Description:
                return isFold() ? TextDiffResultList::foldHelp() : QString();
            case QAccessible::UserText:
                return isFold() ? QStringLiteral("textDiffFold") : QString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = list_->itemRect(static_cast<std::size_t>(index_));
        // itemRect() is relative to the viewport with scrolling already taken off, while Qt
        // expects screen coordinates from an accessible interface.
        return QRect(list_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isFold() ? QAccessible::Button : QAccessible::Row; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        if (isValid()) {
            // focusedItem() is an optional, so the comparison is false while no item has the
            // keyboard.
            state.focused = list_->hasFocus() && list_->focusedItem() == static_cast<std::size_t>(index_);
            state.offscreen =
                !list_->itemRect(static_cast<std::size_t>(index_)).intersects(list_->viewport()->rect());
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && isFold()) {
            // The cast moves the pointer to the second base class. Returned as a void pointer, a
            // plain this would be read as the wrong base.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override { return isFold() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& name) override {
        if (name == pressAction() && isFold()) {
            list_->openFold(static_cast<std::size_t>(index_));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isFold() const {
        return isValid() &&
               list_->item(static_cast<std::size_t>(index_)).kind == TextDiffDisplayItem::Kind::fold;
    }

    QPointer<TextDiffResultList> list_;
    int index_;
};

QAccessibleInterface* makeResultAccessible(const QString& className, QObject* object) {
    // Returning null for other names leaves those objects to other factories.
    if (className == QLatin1String("brimvale::TextDiffResultList")) {
        if (auto* list = qobject_cast<TextDiffResultList*>(object)) {
            return new TextDiffResultAccessible(list);
        }
    }
    return nullptr;
}

}  // namespace

TextDiffResultAccessible::TextDiffResultAccessible(TextDiffResultList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

TextDiffResultAccessible::~TextDiffResultAccessible() {
    // The children belong to Qt's registry, not to the vector, so they would outlive this object
    // if their ids were merely dropped.
    itemsChanged();
}

TextDiffResultList* TextDiffResultAccessible::list() const {
    return static_cast<TextDiffResultList*>(widget());
}

int TextDiffResultAccessible::childCount() const {
    return static_cast<int>(list()->itemCount());
}

QAccessibleInterface* TextDiffResultAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // New slots hold 0, which marks an item whose interface has not been asked for yet.
    if (children_.size() != list()->itemCount()) {
        children_.resize(list()->itemCount(), 0);
    }
    QAccessible::Id& id = children_[static_cast<std::size_t>(index)];
    if (id == 0) {
        // Registering hands the new object over to Qt, which keeps it until
        // deleteAccessibleInterface() is called with this id.
        id = QAccessible::registerAccessibleInterface(new TextDiffItemAccessible(list(), index));
    }
    return QAccessible::accessibleInterface(id);
}

// Looks through the children made so far, comparing pointers; it does not create one, and an
// unknown interface gives -1.
int TextDiffResultAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] != 0 && QAccessible::accessibleInterface(children_[i]) == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QAccessibleInterface* TextDiffResultAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates. itemAt() takes it relative to the viewport and adds
    // the scroll position itself.
    const auto index = list()->itemAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index ? child(static_cast<int>(*index)) : nullptr;
}

QAccessibleInterface* TextDiffResultAccessible::focusChild() const {
    const auto focused = list()->focusedItem();
    return focused && list()->hasFocus() ? child(static_cast<int>(*focused)) : nullptr;
}

void TextDiffResultAccessible::itemsChanged() {
    for (const QAccessible::Id id : children_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    children_.clear();
}

void TextDiffResultAccessible::install() {
    // The initializer of the static runs once, so repeated calls do not install a second factory.
    static const bool installed = [] {
        QAccessible::installFactory(makeResultAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace brimvale
