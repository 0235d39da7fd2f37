#include "platform/accessibility/fake_accessibility.h"

#include <mutex>

namespace brimvale {
namespace {

constexpr int kSystemWide = -2;

class FakeElementRef : public AccessibleElementRef {
public:
    explicit FakeElementRef(int id) : id(id) {}
    QString identity() const override { return QStringLiteral("fake:%1").arg(id); }
    const int id;
};

}  // namespace

FakeAccessibility::FakeAccessibility() = default;

int FakeAccessibility::add(int parent, QString role, std::optional<QRectF> frame, std::int64_t processID) {
    std::scoped_lock lock(mutex_);
    Node node;
    node.role = std::move(role);
    node.frame = frame;
    node.parent = parent;
    node.processID = parent >= 0 ? nodes_[static_cast<std::size_t>(parent)].processID : processID;
    nodes_.push_back(std::move(node));
    const int id = static_cast<int>(nodes_.size()) - 1;
    if (parent >= 0) {
        nodes_[static_cast<std::size_t>(parent)].children.push_back(id);
    }
    return id;
}

FakeAccessibility::Node& FakeAccessibility::node(int id) {
    std::scoped_lock lock(mutex_);
    return nodes_.at(static_cast<std::size_t>(id));
}

AccessibleElement FakeAccessibility::element(int id) {
    return AccessibleElement(std::make_shared<FakeElementRef>(id));
}

int FakeAccessibility::idOf(const AccessibleElement& element) const {
    const auto* ref = dynamic_cast<const FakeElementRef*>(element.ref());
    return ref ? ref->id : -1;
}

void FakeAccessibility::set(int id, const QString& name, AccessibleValue value) {
    std::scoped_lock lock(mutex_);
    nodes_.at(static_cast<std::size_t>(id)).values[name] = std::move(value);
}

void FakeAccessibility::remove(int id, const QString& name) {
    std::scoped_lock lock(mutex_);
    nodes_.at(static_cast<std::size_t>(id)).values.erase(name);
}

int FakeAccessibility::reads() const {
    std::scoped_lock lock(mutex_);
    return reads_;
}

bool FakeAccessibility::isTrusted() {
    return trusted;
}

AccessibleElement FakeAccessibility::applicationElement(std::int64_t processID) {
    std::scoped_lock lock(mutex_);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].parent < 0 && nodes_[i].processID == processID) {
            return element(static_cast<int>(i));
        }
    }
    return {};
}

AccessibleElement FakeAccessibility::systemWideElement() {
    return element(kSystemWide);
}

std::optional<AccessibleValue> FakeAccessibility::attribute(const AccessibleElement& element, const QString& name) {
    std::scoped_lock lock(mutex_);
    ++reads_;
    const int id = idOf(element);
    if (id == kSystemWide) {
        if (name == QLatin1String("AXFocusedUIElement") && systemFocus) {
            return AccessibleValue(this->element(*systemFocus));
        }
        return std::nullopt;
    }
    if (onRead) {
        onRead(id, name);
    }
    return read(id, name);
}

std::optional<AccessibleValue> FakeAccessibility::read(int id, const QString& name) {
    if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size()) {
        return std::nullopt;
    }
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    if (n.unreadable) {
        return std::nullopt;
    }
    if (const auto found = n.values.find(name); found != n.values.end()) {
        return found->second;
    }
    if (name == QLatin1String("AXRole")) {
        return n.role.isEmpty() ? std::nullopt : std::optional<AccessibleValue>(n.role);
    }
    if (name == QLatin1String("AXChildren")) {
        std::vector<AccessibleElement> children;
        for (const int child : n.children) {
            children.push_back(element(child));
        }
        return children;
    }
    if (name == QLatin1String("AXParent")) {
        return n.parent >= 0 ? std::optional<AccessibleValue>(element(n.parent)) : std::nullopt;
    }
    if (name == QLatin1String("AXPosition") && n.frame) {
        return n.frame->topLeft();
    }
    if (name == QLatin1String("AXSize") && n.frame) {
        return n.frame->size();
    }
    return std::nullopt;
}

bool FakeAccessibility::isSettable(const AccessibleElement& element, const QString& name) {
    std::scoped_lock lock(mutex_);
    const int id = idOf(element);
    return id >= 0 && static_cast<std::size_t>(id) < nodes_.size() &&
           nodes_[static_cast<std::size_t>(id)].settable.contains(name);
}

AccessibilityStatus FakeAccessibility::setAttribute(const AccessibleElement& element, const QString& name,
                                                    const AccessibleValue& value) {
    std::function<AccessibilityStatus(int, const QString&, const AccessibleValue*)> hook;
    int id = -1;
    {
        std::scoped_lock lock(mutex_);
        id = idOf(element);
        if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size() || nodes_[static_cast<std::size_t>(id)].unreadable) {
            return AccessibilityStatus::invalidElement;
        }
        if (!nodes_[static_cast<std::size_t>(id)].settable.contains(name)) {
            return AccessibilityStatus::attributeUnsupported;
        }
        nodes_[static_cast<std::size_t>(id)].values[name] = value;
        hook = onChange;
    }
    return hook ? hook(id, name, &value) : AccessibilityStatus::success;
}

std::optional<QStringList> FakeAccessibility::actionNames(const AccessibleElement& element) {
    std::scoped_lock lock(mutex_);
    const int id = idOf(element);
    if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size() || nodes_[static_cast<std::size_t>(id)].unreadable) {
        return std::nullopt;
    }
    return nodes_[static_cast<std::size_t>(id)].actions;
}

AccessibilityStatus FakeAccessibility::performAction(const AccessibleElement& element, const QString& action) {
    std::function<AccessibilityStatus(int, const QString&, const AccessibleValue*)> hook;
    int id = -1;
    {
        std::scoped_lock lock(mutex_);
        id = idOf(element);
        if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size() ||
            !nodes_[static_cast<std::size_t>(id)].actions.contains(action)) {
            return AccessibilityStatus::actionUnsupported;
        }
        hook = onChange;
    }
    return hook ? hook(id, action, nullptr) : AccessibilityStatus::success;
}

std::optional<int> FakeAccessibility::deepestAt(int id, QPointF point) {
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    for (auto child = n.children.rbegin(); child != n.children.rend(); ++child) {
        const Node& c = nodes_[static_cast<std::size_t>(*child)];
        if (c.frame && c.frame->contains(point)) {
            return deepestAt(*child, point);
        }
    }
    return id;
}

std::optional<AccessibleElement> FakeAccessibility::elementAtPosition(const AccessibleElement& root, QPointF point) {
    std::scoped_lock lock(mutex_);
    if (hitTest) {
        const auto hit = hitTest(point);
        return hit ? std::optional(element(*hit)) : std::nullopt;
    }
    const int rootID = idOf(root);
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        const bool candidate = rootID == kSystemWide ? n.parent < 0 : static_cast<int>(i) == rootID;
        if (candidate) {
            for (const int window : n.children) {
                const Node& w = nodes_[static_cast<std::size_t>(window)];
                if (w.frame && w.frame->contains(point)) {
                    return element(*deepestAt(window, point));
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> FakeAccessibility::processID(const AccessibleElement& element) {
    std::scoped_lock lock(mutex_);
    const int id = idOf(element);
    if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size()) {
        return std::nullopt;
    }
    return nodes_[static_cast<std::size_t>(id)].processID;
}

}  // namespace brimvale
