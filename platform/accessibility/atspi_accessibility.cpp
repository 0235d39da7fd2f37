/*
 * Answers attribute reads, writes, actions and hit tests by mapping the AX names onto libatspi
 * calls, with the X11 window list deciding what is in front and raising windows. The public
 * methods that reach libatspi take the mutex, check that start-up worked, drain the private main
 * context and set the time-out before they ask an application anything. The free helpers and
 * read() do not lock, so they must run under a lock that a public method holds. Objects from
 * libatspi arrive with a reference to give back, which GObjectPtr does. Failed calls end as absent
 * values or status codes.
 */
#include "platform/accessibility/atspi_accessibility.h"

#include "platform/accessibility/atspi_role_table.h"
#include "platform/windows/x11_window_list.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QRectF>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

#include <atspi/atspi.h>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcAtspi, "brimvale.Accessibility")

constexpr int kMaxFocusSearch = 3000;
// Bounds the climb to an element's window and the descent of a hit test, so a tree whose links
// form a loop still comes to an end.
constexpr int kMaxDepth = 128;

// Owns one reference of a GObject.
template <typename T>
struct GObjectPtr {
    T* object = nullptr;
    GObjectPtr() = default;
    // Takes over a reference the caller already holds and adds none. A borrowed pointer must go
    // through g_object_ref first, or the destructor would give back a reference that belongs to
    // someone else.
    explicit GObjectPtr(T* adopted) : object(adopted) {}
    GObjectPtr(const GObjectPtr& other) : object(other.object) {
        if (object) {
            g_object_ref(object);
        }
    }
    // The new reference is taken before the old object leaves with `copy`, so assigning a pointer
    // to itself is harmless. No move members exist, so std::move copies as well; the count still
    // comes out right.
    GObjectPtr& operator=(const GObjectPtr& other) {
        GObjectPtr copy(other);
        std::swap(object, copy.object);
        return *this;
    }
    ~GObjectPtr() {
        if (object) {
            g_object_unref(object);
        }
    }
    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }
};

// The error of a call is only ever "the value is absent"; it is freed here.
struct CallError {
    GError* error = nullptr;
    ~CallError() {
        if (error) {
            g_error_free(error);
        }
    }
    // Use one CallError per call: GLib expects the error location to hold null when a call starts.
    GError** out() { return &error; }
    bool failed() const { return error != nullptr; }
};

// Copies the text and frees the original, so the pointer must not be used afterwards. Null gives
// an empty QString, so only the call's error tells a failed read from an empty text.
QString takeString(gchar* text) {
    if (!text) {
        return {};
    }
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

class AtspiElementRef : public AccessibleElementRef {
public:
    explicit AtspiElementRef(GObjectPtr<AtspiAccessible> accessible) : accessible(std::move(accessible)) {}
    // Object paths are unique only within one application, so the bus name goes in front: bus
    // ":1.42" and path "/a/7" give "atspi::1.42/a/7". Both are fields the proxy already holds, so
    // this asks the application nothing.
    QString identity() const override {
        AtspiObject* object = ATSPI_OBJECT(accessible.get());
        const char* bus = object->app && object->app->bus_name ? object->app->bus_name : "";
        return QStringLiteral("atspi:%1%2").arg(QString::fromUtf8(bus), QString::fromUtf8(object->path));
    }
    GObjectPtr<AtspiAccessible> accessible;
};

// The system-wide element, and elements of windows no tree is read for (this process's own).
class DesktopRef : public AccessibleElementRef {
public:
    // The name is also the identity, so two handles made with the same name are equal. `pid` is
    // filled for a window found by a hit test and stays empty for the system-wide element.
    explicit DesktopRef(QString name, std::optional<std::int64_t> pid = std::nullopt)
        : name(std::move(name)), pid(pid) {}
    QString identity() const override { return name; }
    QString name;
    std::optional<std::int64_t> pid;
};

// The pointer is borrowed and good only while the element keeps its reference. It is null for a
// null handle and for a DesktopRef, which is how callers recognise an element without a tree.
AtspiAccessible* accessibleOf(const AccessibleElement& element) {
    const auto* ref = dynamic_cast<const AtspiElementRef*>(element.ref());
    return ref ? ref->accessible.get() : nullptr;
}

// Consumes the reference passed in. Callers whose own GObjectPtr will release the object therefore
// pass the result of g_object_ref, giving the handle a reference of its own.
AccessibleElement wrap(AtspiAccessible* adopted) {
    if (!adopted) {
        return {};
    }
    return AccessibleElement(std::make_shared<AtspiElementRef>(GObjectPtr<AtspiAccessible>(adopted)));
}

// Applies the element's time-out to the next call; libatspi's time-out is process-wide, and every
// call runs under the backend's lock.
void applyTimeout(const AccessibleElement& element) {
    // Rounds to whole milliseconds, so 0.5 seconds becomes 500, and never goes below 1: a time-out
    // of 0 becomes one millisecond.
    const int milliseconds = std::max(1, static_cast<int>(std::lround(element.messagingTimeout() * 1000)));
    atspi_set_timeout(milliseconds, milliseconds);
}

// Each function returns an owned interface, or an empty pointer when the element does not offer
// it. Callers read the empty pointer as "not supported" rather than as an error.
struct Interfaces {
    static GObjectPtr<AtspiComponent> component(AtspiAccessible* a) {
        return GObjectPtr<AtspiComponent>(atspi_accessible_get_component_iface(a));
    }
    static GObjectPtr<AtspiText> text(AtspiAccessible* a) {
        return GObjectPtr<AtspiText>(atspi_accessible_get_text_iface(a));
    }
    static GObjectPtr<AtspiEditableText> editable(AtspiAccessible* a) {
        return GObjectPtr<AtspiEditableText>(atspi_accessible_get_editable_text_iface(a));
    }
    static GObjectPtr<AtspiAction> action(AtspiAccessible* a) {
        return GObjectPtr<AtspiAction>(atspi_accessible_get_action_iface(a));
    }
};

// An element's states, read fresh in one call. libatspi keeps the last states it read only while
// its cache of states is on; with it off, each membership test (including the one it makes itself
// before every child lookup) asked the application again, about five calls per element of a walk.
// So the cache is on (State::application) and each read here drops the kept states first.
struct States {
    bool valid = false;
    gint64 bits = 0;
    explicit States(AtspiAccessible* a) {
        a->cached_properties &= ~static_cast<guint>(ATSPI_CACHE_STATES);
        if (AtspiStateSet* set = atspi_accessible_get_state_set(a)) {
            valid = true;
            // The bits are copied out, so the set can be released at once and this object stays a
            // snapshot of one moment.
            bits = set->states;
            g_object_unref(set);
        }
    }
    // State number n is bit n. The shift starts from a gint64 because an int has no room for
    // states numbered 32 and above. A set that was not read answers false to every state, so ask
    // readable() where "no" and "unknown" must differ.
    bool has(AtspiStateType state) const { return valid && (bits & (gint64(1) << state)) != 0; }
    // A defunct element (gone, or its application not answering) reports nothing else.
    bool readable() const { return valid && !has(ATSPI_STATE_DEFUNCT); }
};

// The error decides, since the returned role cannot show a failure by itself. Comparing the result
// directly with a role is fine: an empty result equals no role.
std::optional<AtspiRole> roleOf(AtspiAccessible* a) {
    CallError error;
    const AtspiRole role = atspi_accessible_get_role(a, error.out());
    if (error.failed()) {
        return std::nullopt;
    }
    return role;
}

std::optional<QRectF> extentsOf(AtspiAccessible* a) {
    // Asked of the element directly: one without a component answers with an error, which
    // saves every element the round trip that lists its interfaces first.
    CallError error;
    AtspiRect* rect = atspi_component_get_extents(ATSPI_COMPONENT(a), ATSPI_COORD_TYPE_SCREEN, error.out());
    if (error.failed() || !rect) {
        return std::nullopt;
    }
    QRectF frame(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    // A negative width or height means there is no usable frame. Zero passes, so an element of 0
    // by 20 still reports where it is.
    if (frame.width() < 0 || frame.height() < 0) {
        return std::nullopt;
    }
    return frame;
}

// Costs one call for the count and one for each child. A child that cannot be fetched is left out,
// so positions here may differ from the application's: if child 1 of 0, 1 and 2 fails, child 2
// ends up at position 1. A failed count looks the same as having no children.
std::vector<GObjectPtr<AtspiAccessible>> childrenOf(AtspiAccessible* a) {
    std::vector<GObjectPtr<AtspiAccessible>> children;
    CallError countError;
    const gint count = atspi_accessible_get_child_count(a, countError.out());
    if (countError.failed() || count < 0) {
        return children;
    }
    for (gint i = 0; i < count; ++i) {
        CallError error;
        AtspiAccessible* child = atspi_accessible_get_child_at_index(a, i, error.out());
        if (!error.failed() && child) {
            children.emplace_back(child);
        }
    }
    return children;
}

// Empty both at the top of the tree and after a failed read; the climbing code stops in either
// case.
GObjectPtr<AtspiAccessible> parentOf(AtspiAccessible* a) {
    CallError error;
    AtspiAccessible* parent = atspi_accessible_get_parent(a, error.out());
    if (error.failed()) {
        return {};
    }
    return GObjectPtr<AtspiAccessible>(parent);
}

std::optional<std::int64_t> pidOf(AtspiAccessible* a) {
    CallError error;
    const guint pid = atspi_accessible_get_process_id(a, error.out());
    if (error.failed()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(pid);
}

QString objectAttribute(AtspiAccessible* a, const char* key) {
    CallError error;
    GHashTable* table = atspi_accessible_get_attributes(a, error.out());
    if (error.failed() || !table) {
        return {};
    }
    // The value belongs to the table, so it is copied before the table is released. A missing key
    // gives an empty text, just as a failed read does.
    const auto* value = static_cast<const gchar*>(g_hash_table_lookup(table, key));
    QString result = value ? QString::fromUtf8(value) : QString();
    g_hash_table_unref(table);
    return result;
}

// The end offset -1 asks for everything up to the end. An element without the text interface gives
// nothing, while an empty field gives an empty string.
std::optional<QString> textOf(AtspiAccessible* a) {
    const auto text = Interfaces::text(a);
    if (!text) {
        return std::nullopt;
    }
    CallError error;
    gchar* contents = atspi_text_get_text(text.get(), 0, -1, error.out());
    if (error.failed()) {
        return std::nullopt;
    }
    return takeString(contents);
}

// AT-SPI counts characters; ranges here are UTF-16 code units.
std::int64_t utf16At(const QString& text, std::int64_t characters) {
    std::int64_t units = 0;
    // Take a text of "a", an emoji and "b", four units long: 2 characters step from 0 to 1 to 3,
    // so the answer is 3. A count past the end stops at the text's size, and a high surrogate in
    // last place counts as one unit, so the index cannot run over.
    for (std::int64_t seen = 0; seen < characters && units < text.size(); ++seen) {
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return units;
}

// The way back from utf16At(). In a text of "a", an emoji and "b", 3 units give 2 characters. So
// do 2 units, which end inside the emoji, because a character once begun counts whole.
std::int64_t charactersAt(const QString& text, std::int64_t units) {
    std::int64_t characters = 0;
    for (std::int64_t i = 0; i < units && i < text.size(); ++characters) {
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    }
    return characters;
}

// Gives start and end in characters, looking at the first selection only. Without a selection the
// caret becomes an empty range, so a caret at 5 gives {5, 5}; writers can then treat replacing and
// inserting alike.
std::optional<std::pair<int, int>> selectionOf(AtspiText* text) {
    CallError countError;
    const gint selections = atspi_text_get_n_selections(text, countError.out());
    if (countError.failed()) {
        return std::nullopt;
    }
    if (selections > 0) {
        CallError error;
        AtspiRange* range = atspi_text_get_selection(text, 0, error.out());
        if (error.failed() || !range) {
            return std::nullopt;
        }
        const std::pair<int, int> result{range->start_offset, range->end_offset};
        g_free(range);
        return result;
    }
    CallError caretError;
    const gint caret = atspi_text_get_caret_offset(text, caretError.out());
    if (caretError.failed()) {
        return std::nullopt;
    }
    return std::pair<int, int>{caret, caret};
}

// Climbs until the parent is an application and returns the element just below it: for a button in
// a panel in a frame, the frame. Gives nothing when the chain ends, or kMaxDepth steps pass,
// before an application is met.
GObjectPtr<AtspiAccessible> windowOf(AtspiAccessible* a) {
    // The start is borrowed, so it gets a reference of its own before the loop takes charge of
    // releasing it.
    GObjectPtr<AtspiAccessible> current(static_cast<AtspiAccessible*>(g_object_ref(a)));
    for (int depth = 0; depth < kMaxDepth && current; ++depth) {
        auto parent = parentOf(current.get());
        if (!parent) {
            return {};
        }
        if (roleOf(parent.get()) == ATSPI_ROLE_APPLICATION) {
            return current;
        }
        current = parent;
    }
    return {};
}

// Windows are the direct children of the application, so one level is enough. An empty result is
// also how read() learns that an application is not in front.
GObjectPtr<AtspiAccessible> activeWindowOf(AtspiAccessible* application) {
    for (const auto& window : childrenOf(application)) {
        const States states(window.get());
        if (states.has(ATSPI_STATE_ACTIVE)) {
            return window;
        }
    }
    return {};
}

// Searches breadth first, starting with the root itself, so elements near the top are found before
// deep ones. Each visit costs at least one call to the application, which is why the number of
// visits is capped; when the cap is reached the answer is nothing.
GObjectPtr<AtspiAccessible> focusedIn(AtspiAccessible* root) {
    std::deque<GObjectPtr<AtspiAccessible>> queue;
    queue.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(root)));
    int visited = 0;
    while (!queue.empty() && visited < kMaxFocusSearch) {
        auto current = queue.front();
        queue.pop_front();
        ++visited;
        const States states(current.get());
        if (states.has(ATSPI_STATE_FOCUSED)) {
            return current;
        }
        // An element that manages its descendants, such as a big table, may make children on
        // demand in huge numbers, so the walk does not go below it. It was itself tested for focus
        // just before. An unreadable element is not asked for children either.
        if (states.has(ATSPI_STATE_MANAGES_DESCENDANTS) || !states.readable()) {
            continue;
        }
        for (auto& child : childrenOf(current.get())) {
            queue.push_back(std::move(child));
        }
    }
    return {};
}

// Folds the common names of the main action into one, whatever their case: "Click" becomes
// "AXPress", while "expand" stays as it is. actionNames() lists through this function and
// performAction() compares through it, so a listed action can be handed straight back.
QString pressActionName(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("press") || lower == QLatin1String("click") || lower == QLatin1String("activate")) {
        return QStringLiteral("AXPress");
    }
    return name;
}

}  // namespace

// What several reads of one element share, read once per batch.
class AtspiAccessibility::ReadCache {
public:
    // Borrows the element without a reference, so a cache must not outlive the handle it was made
    // from. It lives within one attributes() call, which also keeps its values from growing old.
    explicit ReadCache(AtspiAccessible* a) : a_(a) {}
    std::optional<AtspiRole> role() {
        // The flag records that the read was made, even if it failed. A silent application then
        // costs one time-out for the role in a batch, not one for each name.
        if (!roleRead_) {
            role_ = roleOf(a_);
            roleRead_ = true;
        }
        return role_;
    }
    const States& states() {
        // Building States is a call to the application, so it waits until a name needs it. Later
        // calls return the same snapshot, and flags read in one batch agree with each other.
        if (!states_) {
            states_ = std::make_unique<States>(a_);
        }
        return *states_;
    }
    std::optional<QRectF> extents() {
        if (!extentsRead_) {
            extents_ = extentsOf(a_);
            extentsRead_ = true;
        }
        return extents_;
    }
    const std::vector<GObjectPtr<AtspiAccessible>>& children() {
        if (!childrenRead_) {
            children_ = childrenOf(a_);
            childrenRead_ = true;
        }
        return children_;
    }

private:
    AtspiAccessible* a_;
    bool roleRead_ = false;
    std::optional<AtspiRole> role_;
    std::unique_ptr<States> states_;
    bool extentsRead_ = false;
    std::optional<QRectF> extents_;
    bool childrenRead_ = false;
    std::vector<GObjectPtr<AtspiAccessible>> children_;
};

// Shared by the backend's methods and without a lock of its own: touch it only while the backend's
// mutex is held.
struct AtspiAccessibility::State {
    GMainContext* context = nullptr;
    bool initialised = false;
    std::int64_t ownPid = getpid();

    // Lets libatspi handle what arrived meanwhile, on our context only.
    void drain() const {
        // FALSE makes an iteration return at once when nothing is waiting, which ends the loop, so
        // draining never blocks for new messages. Before start-up has made a context there is
        // nothing to do.
        if (context) {
            while (g_main_context_iteration(context, FALSE)) {
            }
        }
    }

    GObjectPtr<AtspiAccessible> application(std::int64_t pid) const {
        // This process is turned away before the bus is asked. A hit test on one of its own
        // windows then falls back to a DesktopRef that carries the process id.
        if (pid == ownPid) {
            return {};
        }
        GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop) {
            return {};
        }
        for (const auto& app : childrenOf(desktop.get())) {
            // Asks each application for its process id until one matches. A failed read is an
            // empty value and matches no id, so an application that does not answer is passed
            // over.
            if (pidOf(app.get()) == pid) {
                // Applications that publish no cache would otherwise answer from a stale one; an
                // element's role and interfaces never change, so those are kept once read, and
                // states are kept only between two reads of ours (see States).
                atspi_accessible_set_cache_mask(
                    app.get(), static_cast<AtspiCache>(ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES | ATSPI_CACHE_STATES));
                return app;
            }
        }
        return {};
    }
};

AtspiAccessibility::AtspiAccessibility() : state_(std::make_unique<State>()), windows_(std::make_unique<X11WindowList>()) {
    std::scoped_lock lock(mutex_);
    const int failed = atspi_init();
    // 1 means it was already initialised in this process.
    state_->initialised = failed == 0 || failed == 1;
    if (state_->initialised) {
        // With a context of its own, libatspi's messages wait until drain() runs under the lock,
        // instead of being handled by whichever thread runs the default main loop.
        state_->context = g_main_context_new();
        atspi_set_main_context(state_->context);
    }
    qCInfo(lcAtspi) << "accessibility through AT-SPI" << (state_->initialised ? "ready" : "unavailable");
}

AtspiAccessibility::~AtspiAccessibility() {
    std::scoped_lock lock(mutex_);
    if (state_->context) {
        state_->drain();
    }
}

bool AtspiAccessibility::isTrusted() {
    std::scoped_lock lock(mutex_);
    if (!state_->initialised) {
        return false;
    }
    state_->drain();
    // There is no element to take a time-out from, so this uses half a second, the same as a fresh
    // handle. Without it the call would run with whatever the last element had set.
    atspi_set_timeout(500, 500);
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) {
        return false;
    }
    CallError error;
    // Counts the applications only to make the other side answer. The number is dropped, so a
    // desktop with no applications still gives true.
    atspi_accessible_get_child_count(desktop.get(), error.out());
    return !error.failed();
}

AccessibleElement AtspiAccessibility::applicationElement(std::int64_t processID) {
    std::scoped_lock lock(mutex_);
    if (!state_->initialised) {
        return {};
    }
    state_->drain();
    atspi_set_timeout(500, 500);
    auto app = state_->application(processID);
    return app ? wrap(static_cast<AtspiAccessible*>(g_object_ref(app.get()))) : AccessibleElement();
}

// Uses neither libatspi nor shared state, so it needs no lock and works even when accessibility is
// unavailable. The fixed name makes all these handles equal.
AccessibleElement AtspiAccessibility::systemWideElement() {
    return AccessibleElement(std::make_shared<DesktopRef>(QStringLiteral("desktop:system-wide")));
}

std::optional<AccessibleValue> AtspiAccessibility::attribute(const AccessibleElement& element, const QString& name) {
    // A batch of one. attributes() returns an entry for each name even when nothing can be read,
    // so front() is valid; it also does the locking.
    return attributes(element, {name}).front();
}

std::vector<std::optional<AccessibleValue>> AtspiAccessibility::attributes(const AccessibleElement& element,
                                                                           const QStringList& names) {
    std::scoped_lock lock(mutex_);
    // Filled with empty entries from the start, so an early return still gives one place for each
    // name.
    std::vector<std::optional<AccessibleValue>> values(static_cast<std::size_t>(names.size()));
    if (!state_->initialised || element.isNull()) {
        return values;
    }
    state_->drain();
    applyTimeout(element);
    AtspiAccessible* a = accessibleOf(element);
    // One cache serves the whole batch: asking for "AXPosition" and "AXSize" together costs a
    // single extents call. It stays empty for an element without a tree.
    std::optional<ReadCache> cache;
    if (a) {
        cache.emplace(a);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        values[static_cast<std::size_t>(i)] = read(element, a, cache ? &*cache : nullptr, names[i]);
    }
    return values;
}

// Runs under the lock of attributes(). `cache` is null exactly when `a` is, so the branch for a
// null `a` must come first and must return. After it come the names with a source of their own,
// and last the plain state flags.
std::optional<AccessibleValue> AtspiAccessibility::read(const AccessibleElement& element, AtspiAccessible* a,
                                                        ReadCache* cache, const QString& name) {
    (void)element;
    if (!a) {
        // The system-wide element knows only what is in front.
        if (name == QLatin1String("AXFocusedUIElement")) {
            // Goes from the active window to its process, to that process's application on the
            // bus, to the focused element inside it. One missing link gives nothing, and that
            // includes this process being in front, since application() refuses it.
            const auto active = windows_->snapshot().activeWindow;
            if (!active) {
                return std::nullopt;
            }
            const auto window = windows_->readWindow(*active);
            if (!window || !window->pid) {
                return std::nullopt;
            }
            const auto app = state_->application(*window->pid);
            if (!app) {
                return std::nullopt;
            }
            const auto focused = focusedIn(app.get());
            return focused ? std::optional<AccessibleValue>(wrap(static_cast<AtspiAccessible*>(g_object_ref(focused.get()))))
                           : std::nullopt;
        }
        return std::nullopt;
    }

    // The role doubles as a sign of life. If it cannot be read, every name gives nothing, and as
    // the cache remembers the failure, a vanished element does not cost a further call for each
    // name.
    const auto role = cache->role();
    if (!role) {
        return std::nullopt;
    }
    if (name == QLatin1String("AXRole")) {
        const States& states = cache->states();
        // Toolkits publish a splitter's handles without a role of their own.
        if (*role == ATSPI_ROLE_UNKNOWN) {
            const auto parent = parentOf(a);
            if (parent && roleOf(parent.get()) == ATSPI_ROLE_SPLIT_PANE) {
                return QStringLiteral("AXSplitter");
            }
        }
        // The role alone does not settle the name, so the multi-line and editable flags go along.
        // Both count as false when the states could not be read.
        return atspiRoleName(*role, states.has(ATSPI_STATE_MULTI_LINE), states.has(ATSPI_STATE_EDITABLE));
    }
    if (name == QLatin1String("AXSubrole")) {
        const auto subrole = atspiSubroleName(*role);
        return subrole ? std::optional<AccessibleValue>(*subrole) : std::nullopt;
    }
    // AT-SPI has no list of the visible children alone: filtering would cost a call per child,
    // and every walk reads each child's own states anyway, so "AXVisibleChildren" is absent and
    // readers take "AXChildren".
    if (name == QLatin1String("AXChildren")) {
        // The result is a list even when it is empty, so "no children" and "children could not be
        // counted" look the same. The cache releases its own references after the batch, hence the
        // extra one for each child.
        std::vector<AccessibleElement> children;
        for (const auto& child : cache->children()) {
            children.push_back(wrap(static_cast<AtspiAccessible*>(g_object_ref(child.get()))));
        }
        return children;
    }
    if (name == QLatin1String("AXParent")) {
        auto parent = parentOf(a);
        return parent ? std::optional<AccessibleValue>(wrap(static_cast<AtspiAccessible*>(g_object_ref(parent.get()))))
                      : std::nullopt;
    }
    if (name == QLatin1String("AXWindow")) {
        auto window = windowOf(a);
        return window ? std::optional<AccessibleValue>(wrap(static_cast<AtspiAccessible*>(g_object_ref(window.get()))))
                      : std::nullopt;
    }
    if (name == QLatin1String("AXPosition") || name == QLatin1String("AXSize")) {
        // Both names take their half from one cached frame in screen coordinates, so a position
        // and size read in the same batch belong together.
        const auto frame = cache->extents();
        if (!frame) {
            return std::nullopt;
        }
        return name == QLatin1String("AXPosition") ? AccessibleValue(frame->topLeft()) : AccessibleValue(frame->size());
    }
    if (name == QLatin1String("AXTitle")) {
        CallError error;
        QString title = takeString(atspi_accessible_get_name(a, error.out()));
        return error.failed() ? std::nullopt : std::optional<AccessibleValue>(title);
    }
    if (name == QLatin1String("AXDescription")) {
        CallError error;
        QString description = takeString(atspi_accessible_get_description(a, error.out()));
        return error.failed() ? std::nullopt : std::optional<AccessibleValue>(description);
    }
    if (name == QLatin1String("AXIdentifier")) {
        CallError error;
        QString identifier = takeString(atspi_accessible_get_accessible_id(a, error.out()));
        // An empty identifier counts as absent, whereas an empty title or description is returned
        // as an empty text.
        return error.failed() || identifier.isEmpty() ? std::nullopt : std::optional<AccessibleValue>(identifier);
    }
    if (name == QLatin1String("AXPlaceholderValue") || name == QLatin1String("AXDOMIdentifier")) {
        // Both are entries in the element's table of object attributes. A missing entry comes back
        // as an empty text, so empty means absent here.
        const QString value = objectAttribute(a, name == QLatin1String("AXPlaceholderValue") ? "placeholder-text" : "id");
        return value.isEmpty() ? std::nullopt : std::optional<AccessibleValue>(value);
    }
    if (name == QLatin1String("AXDOMClassList")) {
        const QString classes = objectAttribute(a, "class");
        if (classes.isEmpty()) {
            return std::nullopt;
        }
        // Skipping empty parts keeps double spaces from making empty classes: "btn  primary" gives
        // two entries, not three.
        return classes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (name == QLatin1String("AXValue")) {
        if (auto text = textOf(a)) {
            return *text;
        }
        return std::nullopt;
    }
    if (name == QLatin1String("AXSelectedTextRange") || name == QLatin1String("AXSelectedText")) {
        const auto text = Interfaces::text(a);
        const auto contents = textOf(a);
        if (!text || !contents) {
            return std::nullopt;
        }
        const auto selection = selectionOf(text.get());
        if (!selection) {
            return std::nullopt;
        }
        // Offsets arrive in characters and leave in code units. With the emoji selected in a text
        // of "a", an emoji and "b", characters 1 to 2 become units 1 to 3; the range is {1, 2},
        // and mid(1, 2) takes both halves of the pair.
        const std::int64_t start = utf16At(*contents, selection->first);
        const std::int64_t end = utf16At(*contents, selection->second);
        if (name == QLatin1String("AXSelectedText")) {
            return contents->mid(start, end - start);
        }
        return AccessibleTextRange{start, end - start};
    }
    if (name == QLatin1String("AXFocusedWindow")) {
        auto window = activeWindowOf(a);
        return window ? std::optional<AccessibleValue>(wrap(static_cast<AtspiAccessible*>(g_object_ref(window.get()))))
                      : std::nullopt;
    }
    if (name == QLatin1String("AXFocusedUIElement")) {
        // Searching below the active window alone keeps the walk short and ignores a focus state
        // left behind in another window of the application.
        auto window = activeWindowOf(a);
        if (!window) {
            return std::nullopt;
        }
        auto focused = focusedIn(window.get());
        return focused ? std::optional<AccessibleValue>(wrap(static_cast<AtspiAccessible*>(g_object_ref(focused.get()))))
                       : std::nullopt;
    }
    if (name == QLatin1String("AXSheets")) {
        // Sheets are taken to be the application's other windows that are modal and showing. The
        // element may sit anywhere in its window, so the climb goes to the window and then one
        // step up. Comparing pointers works because libatspi shares one object for each remote
        // element it knows.
        auto window = windowOf(a);
        auto app = window ? parentOf(window.get()) : GObjectPtr<AtspiAccessible>();
        std::vector<AccessibleElement> sheets;
        if (app) {
            for (auto& other : childrenOf(app.get())) {
                const States states(other.get());
                if (other.get() != window.get() && states.has(ATSPI_STATE_MODAL) && states.has(ATSPI_STATE_SHOWING)) {
                    sheets.push_back(wrap(static_cast<AtspiAccessible*>(g_object_ref(other.get()))));
                }
            }
        }
        return sheets;
    }
    if (name == QLatin1String("AXManualAccessibility")) {
        QDBusInterface status(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.a11y.Status"), QDBusConnection::sessionBus());
        // This is a switch for the whole session, so the answer does not depend on the element. An
        // invalid value means the service could not be read.
        const QVariant enabled = status.property("IsEnabled");
        return enabled.isValid() ? std::optional<AccessibleValue>(enabled.toBool()) : std::nullopt;
    }

    const States& states = cache->states();
    // An unreadable element must give nothing here, not false. "AXHidden" shows why: it negates a
    // flag, so an element that is gone would otherwise be reported as hidden.
    if (!states.readable()) {
        return std::nullopt;
    }
    if (name == QLatin1String("AXHidden")) {
        return !states.has(ATSPI_STATE_VISIBLE);
    }
    if (name == QLatin1String("AXModal")) {
        return states.has(ATSPI_STATE_MODAL);
    }
    if (name == QLatin1String("AXEnabled")) {
        // AT-SPI has two states for this, and an element with just one of them counts as disabled.
        return states.has(ATSPI_STATE_ENABLED) && states.has(ATSPI_STATE_SENSITIVE);
    }
    if (name == QLatin1String("AXFocused")) {
        return states.has(ATSPI_STATE_FOCUSED);
    }
    if (name == QLatin1String("AXEditable")) {
        return states.has(ATSPI_STATE_EDITABLE);
    }
    if (name == QLatin1String("AXReadOnly")) {
        return states.has(ATSPI_STATE_READ_ONLY);
    }
    if (name == QLatin1String("AXExpanded")) {
        return states.has(ATSPI_STATE_EXPANDED);
    }
    if (name == QLatin1String("AXMinimized")) {
        return states.has(ATSPI_STATE_ICONIFIED);
    }
    if (name == QLatin1String("AXFrontmost")) {
        if (*role != ATSPI_ROLE_APPLICATION) {
            return std::nullopt;
        }
        // An application is in front when one of its windows is active.
        return static_cast<bool>(activeWindowOf(a));
    }
    return std::nullopt;
}

bool AtspiAccessibility::isSettable(const AccessibleElement& element, const QString& name) {
    std::scoped_lock lock(mutex_);
    AtspiAccessible* a = accessibleOf(element);
    if (!state_->initialised || !a) {
        return false;
    }
    state_->drain();
    applyTimeout(element);
    const States states(a);
    if (!states.readable()) {
        return false;
    }
    if (name == QLatin1String("AXValue") || name == QLatin1String("AXSelectedText")) {
        // The interface alone is not enough, since a field may offer it while it is locked for
        // now; the states tell whether it takes text at this moment.
        return Interfaces::editable(a) && states.has(ATSPI_STATE_EDITABLE) && !states.has(ATSPI_STATE_READ_ONLY);
    }
    if (name == QLatin1String("AXSelectedTextRange")) {
        // Read-only text qualifies too, because moving the caret or selecting does not change the
        // contents.
        return static_cast<bool>(Interfaces::text(a));
    }
    if (name == QLatin1String("AXFocused")) {
        return states.has(ATSPI_STATE_FOCUSABLE);
    }
    if (name == QLatin1String("AXFrontmost") || name == QLatin1String("AXFocusedWindow") ||
        name == QLatin1String("AXManualAccessibility")) {
        return roleOf(a) == ATSPI_ROLE_APPLICATION;
    }
    return false;
}

AccessibilityStatus AtspiAccessibility::setAttribute(const AccessibleElement& element, const QString& name,
                                                     const AccessibleValue& value) {
    std::scoped_lock lock(mutex_);
    AtspiAccessible* a = accessibleOf(element);
    if (!state_->initialised || !a) {
        return AccessibilityStatus::invalidElement;
    }
    state_->drain();
    applyTimeout(element);
    if (name == QLatin1String("AXValue") || name == QLatin1String("AXSelectedText")) {
        const auto* text = std::get_if<QString>(&value);
        const auto editable = Interfaces::editable(a);
        // A value of another type and a missing interface both end as "unsupported", before
        // anything is written.
        if (!text || !editable) {
            return AccessibilityStatus::attributeUnsupported;
        }
        const QByteArray utf8 = text->toUtf8();
        CallError error;
        if (name == QLatin1String("AXValue")) {
            atspi_editable_text_set_text_contents(editable.get(), utf8.constData(), error.out());
            return error.failed() ? AccessibilityStatus::failure : AccessibilityStatus::success;
        }
        const auto textIface = Interfaces::text(a);
        // Replaces the selection by deleting it and inserting at its start. With only a caret the
        // range is empty, nothing is deleted, and the text goes in at the caret. Offsets stay in
        // characters, as AT-SPI gave them.
        const auto selection = textIface ? selectionOf(textIface.get()) : std::nullopt;
        if (!selection) {
            return AccessibilityStatus::failure;
        }
        if (selection->second > selection->first) {
            atspi_editable_text_delete_text(editable.get(), selection->first, selection->second, error.out());
            if (error.failed()) {
                return AccessibilityStatus::failure;
            }
        }
        CallError insertError;
        atspi_editable_text_insert_text(editable.get(), selection->first, utf8.constData(),
                                        static_cast<gint>(text->size()), insertError.out());
        return insertError.failed() ? AccessibilityStatus::failure : AccessibilityStatus::success;
    }
    if (name == QLatin1String("AXSelectedTextRange")) {
        const auto* range = std::get_if<AccessibleTextRange>(&value);
        const auto text = Interfaces::text(a);
        const auto contents = textOf(a);
        if (!range || !text || !contents) {
            return AccessibilityStatus::attributeUnsupported;
        }
        // Both ends are converted separately against the current text, because a length in units
        // is not a length in characters. In a text of "a", an emoji and "b", the range {1, 2} ends
        // at unit 3 and becomes characters 1 to 2.
        const gint start = static_cast<gint>(charactersAt(*contents, range->location));
        const gint end = static_cast<gint>(charactersAt(*contents, range->location + range->length));
        CallError error;
        // An empty range is a caret position, not a selection, and has a call of its own.
        if (start == end) {
            atspi_text_set_caret_offset(text.get(), start, error.out());
        } else {
            CallError countError;
            const gint selections = atspi_text_get_n_selections(text.get(), countError.out());
            // Selection 0 can be changed only if it exists; otherwise one has to be added.
            if (selections > 0) {
                atspi_text_set_selection(text.get(), 0, start, end, error.out());
            } else {
                atspi_text_add_selection(text.get(), start, end, error.out());
            }
        }
        return error.failed() ? AccessibilityStatus::failure : AccessibilityStatus::success;
    }
    if (name == QLatin1String("AXFocused")) {
        const auto component = Interfaces::component(a);
        // Focus can be grabbed but not taken away, so every value other than true is refused.
        if (!component || value != AccessibleValue(true)) {
            return AccessibilityStatus::attributeUnsupported;
        }
        CallError error;
        const gboolean done = atspi_component_grab_focus(component.get(), error.out());
        // The call can go through and the application still decline, so both the error and the
        // answer count.
        return error.failed() || !done ? AccessibilityStatus::failure : AccessibilityStatus::success;
    }
    if (name == QLatin1String("AXManualAccessibility")) {
        // Chromium and Electron build their trees once a screen reader is said to be running.
        QDBusInterface status(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.a11y.Status"), QDBusConnection::sessionBus());
        return status.setProperty("IsEnabled", true) ? AccessibilityStatus::success : AccessibilityStatus::failure;
    }
    if (name == QLatin1String("AXFrontmost") || name == QLatin1String("AXFocusedWindow")) {
        // Raising goes through the window list, where the window is found by process and title. A
        // value that is no readable element, such as a flag, leaves the title empty, and the first
        // window of the process that is not a dock is taken. Among windows with the same title the
        // first in the list wins.
        const auto pid = pidOf(a);
        QString title;
        if (const auto* window = std::get_if<AccessibleElement>(&value); window && accessibleOf(*window)) {
            CallError error;
            title = takeString(atspi_accessible_get_name(accessibleOf(*window), error.out()));
        }
        for (const DesktopWindow& window : windows_->allWindows()) {
            if (window.pid == pid && (title.isEmpty() || window.title == title) && window.kind != DesktopWindow::Kind::dock) {
                windows_->activate(window.id);
                return AccessibilityStatus::success;
            }
        }
        return AccessibilityStatus::cannotComplete;
    }
    return AccessibilityStatus::attributeUnsupported;
}

std::optional<QStringList> AtspiAccessibility::actionNames(const AccessibleElement& element) {
    std::scoped_lock lock(mutex_);
    AtspiAccessible* a = accessibleOf(element);
    if (!state_->initialised || !a) {
        return std::nullopt;
    }
    state_->drain();
    applyTimeout(element);
    const auto role = roleOf(a);
    if (!role) {
        return std::nullopt;
    }
    QStringList names;
    // "AXRaise" is not among the element's own actions. It is offered for the window roles, and
    // performAction() carries it out through the window list.
    if (*role == ATSPI_ROLE_FRAME || *role == ATSPI_ROLE_DIALOG || *role == ATSPI_ROLE_WINDOW) {
        names << QStringLiteral("AXRaise");
    }
    const auto action = Interfaces::action(a);
    // An element without actions is a valid answer, so the list comes back empty or with "AXRaise"
    // alone. Nothing is returned only when a read failed.
    if (!action) {
        return names;
    }
    CallError countError;
    const gint count = atspi_action_get_n_actions(action.get(), countError.out());
    if (countError.failed()) {
        return std::nullopt;
    }
    for (gint i = 0; i < count; ++i) {
        CallError error;
        const QString actionName = takeString(atspi_action_get_action_name(action.get(), i, error.out()));
        // One unreadable name gives up the whole list, so a caller never takes a partial list for
        // the full one.
        if (error.failed()) {
            return std::nullopt;
        }
        names << pressActionName(actionName);
    }
    return names;
}

AccessibilityStatus AtspiAccessibility::performAction(const AccessibleElement& element, const QString& name) {
    std::scoped_lock lock(mutex_);
    AtspiAccessible* a = accessibleOf(element);
    if (!state_->initialised || !a) {
        return AccessibilityStatus::invalidElement;
    }
    state_->drain();
    applyTimeout(element);
    if (name == QLatin1String("AXRaise")) {
        const auto pid = pidOf(a);
        CallError error;
        const QString title = takeString(atspi_accessible_get_name(a, error.out()));
        for (const DesktopWindow& window : windows_->allWindows()) {
            // The title must match even when it is empty, unlike in setAttribute(), because one
            // particular window is meant here.
            if (window.pid == pid && window.title == title) {
                windows_->activate(window.id);
                return AccessibilityStatus::success;
            }
        }
        return AccessibilityStatus::cannotComplete;
    }
    const auto action = Interfaces::action(a);
    if (!action) {
        return AccessibilityStatus::actionUnsupported;
    }
    CallError countError;
    const gint count = atspi_action_get_n_actions(action.get(), countError.out());
    for (gint i = 0; i < count; ++i) {
        CallError nameError;
        const QString actionName = takeString(atspi_action_get_action_name(action.get(), i, nameError.out()));
        // The first action whose folded name matches is run: with "click" before "activate",
        // "AXPress" does the click. Only the application's name is folded, so an action called
        // "click" has to be asked for as "AXPress".
        if (pressActionName(actionName) == name) {
            CallError error;
            const gboolean done = atspi_action_do_action(action.get(), i, error.out());
            // An error may only mean that no reply came in time, for example because the press
            // opened a dialog that holds the application up. The action may have run, so this is
            // kept apart from a plain refusal.
            if (error.failed()) {
                return AccessibilityStatus::cannotComplete;
            }
            return done ? AccessibilityStatus::success : AccessibilityStatus::failure;
        }
    }
    return AccessibilityStatus::actionUnsupported;
}

std::optional<AccessibleElement> AtspiAccessibility::elementAtPosition(const AccessibleElement& root, QPointF point) {
    std::scoped_lock lock(mutex_);
    if (!state_->initialised || root.isNull()) {
        return std::nullopt;
    }
    state_->drain();
    applyTimeout(root);
    // Which window is in front at the point is the window manager's knowledge, not AT-SPI's.
    std::optional<DesktopWindow> front;
    // The first window containing the point is taken, so this relies on snapshot() listing windows
    // from front to back.
    for (const DesktopWindow& window : windows_->snapshot().windows) {
        if (window.frame.contains(point.toPoint())) {
            front = window;
            break;
        }
    }
    if (!front) {
        return std::nullopt;
    }
    GObjectPtr<AtspiAccessible> app;
    if (AtspiAccessible* given = accessibleOf(root)) {
        // When another application's window covers the point, a search within the given
        // application finds nothing, rather than an element the user cannot see.
        if (pidOf(given) != front->pid) {
            return std::nullopt;
        }
        app = GObjectPtr<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(given)));
    } else if (front->pid) {
        app = state_->application(*front->pid);
    }
    // The window's id is part of the name, so two hits on the same window give equal elements. The
    // process id goes along for processID() to return.
    if (!app) {
        // A window whose tree is not read (none published, or this process's own).
        return AccessibleElement(std::make_shared<DesktopRef>(QStringLiteral("x11-window:%1").arg(front->id), front->pid));
    }
    GObjectPtr<AtspiAccessible> current;
    for (const auto& window : childrenOf(app.get())) {
        const auto frame = extentsOf(window.get());
        // Windows of one application can overlap. The active one under the point ends the search;
        // if none is active, the last showing one that contains the point is kept.
        if (frame && frame->contains(point) && States(window.get()).has(ATSPI_STATE_SHOWING)) {
            current = window;
            if (States(window.get()).has(ATSPI_STATE_ACTIVE)) {
                break;
            }
        }
    }
    // An answer may be just one level down, so the question is put again to each element found
    // until it names nothing deeper.
    for (int depth = 0; current && depth < kMaxDepth; ++depth) {
        const auto component = Interfaces::component(current.get());
        if (!component) {
            break;
        }
        CallError error;
        // Rounds down rather than towards zero, so on a monitor left of the origin -0.5 falls in
        // pixel -1, not 0.
        AtspiAccessible* deeper = atspi_component_get_accessible_at_point(
            component.get(), static_cast<gint>(std::floor(point.x())), static_cast<gint>(std::floor(point.y())),
            ATSPI_COORD_TYPE_SCREEN, error.out());
        if (error.failed() || !deeper || deeper == current.get()) {
            // An answer that is the current element itself still came with a reference, which has
            // to be given back before leaving the loop.
            if (deeper) {
                g_object_unref(deeper);
            }
            break;
        }
        current = GObjectPtr<AtspiAccessible>(deeper);
    }
    if (!current) {
        return std::nullopt;
    }
    return wrap(static_cast<AtspiAccessible*>(g_object_ref(current.get())));
}

std::optional<std::int64_t> AtspiAccessibility::processID(const AccessibleElement& element) {
    std::scoped_lock lock(mutex_);
    // Answers from what the handle stored, without asking the bus, so it works for windows whose
    // tree is not read.
    if (const auto* desktop = dynamic_cast<const DesktopRef*>(element.ref())) {
        return desktop->pid;
    }
    AtspiAccessible* a = accessibleOf(element);
    if (!state_->initialised || !a) {
        return std::nullopt;
    }
    state_->drain();
    applyTimeout(element);
    return pidOf(a);
}

}  // namespace brimvale
