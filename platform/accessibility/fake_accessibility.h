#pragma once

#include "platform/accessibility/accessibility.h"

#include <QHash>
#include <QRectF>
#include <QSet>

#include <functional>
#include <map>
#include <mutex>

namespace brimvale {

// An in-memory tree standing for other applications, for tests. Nodes hold attribute values;
// "AXChildren", "AXParent", "AXPosition" and "AXSize" come from the tree and the node's frame.
// Main-thread tests and queue jobs may both call it: a mutex guards it.
class FakeAccessibility : public Accessibility {
public:
    struct Node {
        std::int64_t processID = 0;
        QString role;
        std::optional<QRectF> frame;
        std::map<QString, AccessibleValue> values;
        QSet<QString> settable;
        QStringList actions;
        std::vector<int> children;
        int parent = -1;
        // Every read of the node fails, as for an element that is gone.
        bool unreadable = false;
    };

    FakeAccessibility();

    // A new node under `parent` (-1 for an application of its own); returns its number.
    int add(int parent, QString role, std::optional<QRectF> frame = std::nullopt, std::int64_t processID = 0);
    Node& node(int id);
    AccessibleElement element(int id);
    int idOf(const AccessibleElement& element) const;
    void set(int id, const QString& name, AccessibleValue value);
    void remove(int id, const QString& name);

    // Called on every write that succeeds and every action performed, after the change.
    std::function<AccessibilityStatus(int id, const QString& name, const AccessibleValue* value)> onChange;
    // Told of every attribute read, under the tree's lock (it may read the tree again).
    std::function<void(int id, const QString& name)> onRead;
    // What a hit test at a point finds; by default the deepest node whose frame holds it.
    std::function<std::optional<int>(QPointF)> hitTest;
    bool trusted = true;
    // The focused element the system-wide element reports.
    std::optional<int> systemFocus;

    // How many reads of attributes there were, for checks that a step did not read again.
    int reads() const;

    bool isTrusted() override;
    AccessibleElement applicationElement(std::int64_t processID) override;
    AccessibleElement systemWideElement() override;
    std::optional<AccessibleValue> attribute(const AccessibleElement& element, const QString& name) override;
    bool isSettable(const AccessibleElement& element, const QString& name) override;
    AccessibilityStatus setAttribute(const AccessibleElement& element, const QString& name,
                                     const AccessibleValue& value) override;
    std::optional<QStringList> actionNames(const AccessibleElement& element) override;
    AccessibilityStatus performAction(const AccessibleElement& element, const QString& action) override;
    std::optional<AccessibleElement> elementAtPosition(const AccessibleElement& root, QPointF point) override;
    std::optional<std::int64_t> processID(const AccessibleElement& element) override;
    QString mechanism() const override { return QStringLiteral("fake"); }

private:
    std::optional<AccessibleValue> read(int id, const QString& name);
    std::optional<int> deepestAt(int id, QPointF point);

    mutable std::recursive_mutex mutex_;
    std::vector<Node> nodes_;
    int reads_ = 0;
};

}  // namespace brimvale
