// The accessible tree as ATK objects, published by at-spi2-atk's bridge. The process's ATK root is an
// application object whose children are the top-level windows; their children are the controls. The
// states reported for each node are remembered, so that a change is announced once, for the node and
// for everything below it (a dialog that is shown makes its buttons showing too).
//
// ATK leaves to the toolkit the utility class that the bridge calls: the root, the toolkit's name, and
// the global event listeners, which here are GLib emission hooks on the signal they name
// ("Gtk:AtkObject:state-change" hooks AtkObject's "state-change").
#include "backend/Accessibility.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AccessibilityBus.h"
#include "AccessibilityLoop.h"
#include "backend/Utf8.h"
#include "backend/DisplayScale.h"

namespace backend {
namespace {

// The states a node reports, as bits of one mask.
enum StateBit : unsigned {
    kVisible,
    kShowing,
    kEnabled,
    kSensitive,
    kFocusable,
    kFocused,
    kDefault,
    kActive,
    kModal,
    kStateCount
};
const AtkStateType kAtkStates[kStateCount] = {
    ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE,
    ATK_STATE_FOCUSED, ATK_STATE_DEFAULT, ATK_STATE_ACTIVE,  ATK_STATE_MODAL,
};
// Their names in AT-SPI's events. The bridge passes on the name a state change is announced with, and
// ATK's own name for the default state ("default") is one AT-SPI's clients do not know ("is-default").
const char* const kBusStateNames[kStateCount] = {
    "visible", "showing", "enabled", "sensitive", "focusable", "focused", "is-default", "active", "modal",
};

struct Node {
    AccessibleId id = 0;
    AccessibleRole role = AccessibleRole::Label;
    AccessibleStates states;
    Node* parent = nullptr; // null for the application and for windows (their parent is the root)
    std::vector<Node*> children;
    AtkObject* object = nullptr;
    unsigned reported = 0; // the state bits last announced
    bool created = false;  // windows: "create" has been announced
};

struct Listener {
    guint signal = 0;
    gulong hook = 0;
};

struct Tree {
    enum class Bus { NotLookedFor, Published, Absent } bus = Bus::NotLookedFor;
    Node application;
    std::vector<Node*> windows;
    std::unordered_map<AccessibleId, std::unique_ptr<Node>> nodes;
    AccessibleCallbacks callbacks;
    std::map<guint, Listener> listeners;
    guint nextListener = 1;
};

Tree& AccessibleTree() {
    static Tree* tree = new Tree; // the bridge may call into it until the process ends
    return *tree;
}

// The GObject types: one for every node, and two that add the window and the action interfaces.
struct Accessible {
    AtkObject parent;
    Node* node;
};
struct AccessibleClass {
    AtkObjectClass parent;
};

Node* NodeOf(AtkObject* object) {
    return object ? reinterpret_cast<Accessible*>(object)->node : nullptr;
}

const std::vector<Node*>* ChildrenOf(Node* node) {
    if (!node)
        return nullptr;
    return node == &AccessibleTree().application ? &AccessibleTree().windows : &node->children;
}

gint NChildren(AtkObject* object) {
    const std::vector<Node*>* children = ChildrenOf(NodeOf(object));
    return children ? static_cast<gint>(children->size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
    const std::vector<Node*>* children = ChildrenOf(NodeOf(object));
    if (!children || index < 0 || index >= static_cast<gint>(children->size()))
        return nullptr;
    return ATK_OBJECT(g_object_ref((*children)[static_cast<std::size_t>(index)]->object));
}

gint IndexInParent(AtkObject* object) {
    Node* node = NodeOf(object);
    if (!node || node == &AccessibleTree().application)
        return -1;
    const std::vector<Node*>& siblings = node->parent ? node->parent->children : AccessibleTree().windows;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == node)
            return static_cast<gint>(i);
    return -1;
}

bool IsWindow(const Node& node) {
    return node.role == AccessibleRole::Dialog || node.role == AccessibleRole::Alert;
}

// What a node reports: its own states, showing only when it and all its ancestors are shown. Focus and
// activation count only once showing, so that a dialog activated while still hidden is announced
// shown, then active, then the focus within it, the order in which readers expect them.
unsigned StateBits(const Node& node) {
    const AccessibleStates& s = node.states;
    bool showing = true;
    for (const Node* n = &node; n; n = n->parent)
        showing = showing && n->states.visible;
    unsigned bits = 0;
    auto set = [&bits](StateBit bit, bool on) { bits |= on ? 1u << bit : 0u; };
    set(kVisible, s.visible);
    set(kShowing, showing);
    set(kEnabled, s.enabled);
    set(kSensitive, s.enabled);
    set(kFocusable, s.focusable);
    set(kFocused, s.focused && showing);
    set(kDefault, s.isDefault);
    set(kActive, IsWindow(node) && s.active && showing);
    set(kModal, IsWindow(node) && s.modal);
    return bits;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    Node* node = NodeOf(object);
    if (!node) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (node == &AccessibleTree().application)
        return set;
    const unsigned bits = StateBits(*node);
    for (unsigned i = 0; i < kStateCount; ++i)
        if (bits & (1u << i))
            atk_state_set_add_state(set, kAtkStates[i]);
    return set;
}

void AccessibleClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = NChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = IndexInParent;
    atk->ref_state_set = RefStateSet;
}

gboolean DoAction(AtkAction* action, gint index) {
    Node* node = NodeOf(ATK_OBJECT(action));
    auto press = AccessibleTree().callbacks.press;
    return node && index == 0 && press && press(node->id) ? TRUE : FALSE;
}

gint NActions(AtkAction*) {
    return 1;
}

const gchar* ActionName(AtkAction*, gint index) {
    return index == 0 ? "click" : nullptr;
}

const gchar* ActionDescription(AtkAction*, gint index) {
    return index == 0 ? "Clicks the button" : nullptr;
}

void ActionInterfaceInit(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->do_action = DoAction;
    action->get_n_actions = NActions;
    action->get_name = ActionName;
    action->get_localized_name = ActionName;
    action->get_description = ActionDescription;
}

// The program's rectangle, drawn on the screen enlarged by the display's scale.
bool ScreenBounds(const Node* node, Rect& rect) {
    auto bounds = AccessibleTree().callbacks.bounds;
    if (!node || !bounds || !bounds(node->id, rect))
        return false;
    const int scale = DisplayScale();
    rect = Rect{ScaleToScreen(rect.left, scale), ScaleToScreen(rect.top, scale),
                ScaleToScreen(rect.right, scale), ScaleToScreen(rect.bottom, scale)};
    return true;
}

// Screen coordinates, or relative to the node's window or to its parent.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    Node* node = NodeOf(ATK_OBJECT(component));
    Rect rect, origin;
    if (!ScreenBounds(node, rect)) {
        rect = Rect{-1, -1, -1, -1};
    } else if (coords != ATK_XY_SCREEN && node->parent && ScreenBounds(node->parent, origin)) {
        rect = Rect{rect.left - origin.left, rect.top - origin.top, rect.right - origin.left,
                    rect.bottom - origin.top};
    } else if (coords != ATK_XY_SCREEN) {
        rect = Rect{0, 0, rect.right - rect.left, rect.bottom - rect.top}; // a window, to itself
    }
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void ComponentInterfaceInit(gpointer iface, gpointer) {
    static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents;
}

void NoMethods(gpointer, gpointer) {}

GType AccessibleType() {
    static GType type = 0;
    if (!type) {
        GTypeInfo info{};
        info.class_size = sizeof(AccessibleClass);
        info.class_init = AccessibleClassInit;
        info.instance_size = sizeof(Accessible);
        type = g_type_register_static(ATK_TYPE_OBJECT, "Win32Accessible", &info, GTypeFlags(0));
    }
    return type;
}

// Every node but the application has a place on the screen; windows and buttons add their interface.
GType DerivedType(const char* name, GType iface, GInterfaceInitFunc init) {
    GTypeInfo info{};
    info.class_size = sizeof(AccessibleClass);
    info.instance_size = sizeof(Accessible);
    const GType type = g_type_register_static(AccessibleType(), name, &info, GTypeFlags(0));
    GInterfaceInfo component{};
    component.interface_init = ComponentInterfaceInit;
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    if (iface) {
        GInterfaceInfo more{};
        more.interface_init = init;
        g_type_add_interface_static(type, iface, &more);
    }
    return type;
}

GType LabelType() {
    static const GType type = DerivedType("Win32AccessibleLabel", 0, nullptr);
    return type;
}

GType WindowType() {
    static const GType type = DerivedType("Win32AccessibleWindow", ATK_TYPE_WINDOW, NoMethods);
    return type;
}

GType ButtonType() {
    static const GType type = DerivedType("Win32AccessibleButton", ATK_TYPE_ACTION, ActionInterfaceInit);
    return type;
}

AtkRole AtkRoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Dialog:
        return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert:
        return ATK_ROLE_ALERT;
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    default:
        return ATK_ROLE_LABEL;
    }
}

AtkObject* MakeObject(Node& node, GType type, AtkRole role) {
    auto* object = static_cast<AtkObject*>(g_object_new(type, nullptr));
    reinterpret_cast<Accessible*>(object)->node = &node;
    atk_object_set_role(object, role);
    node.object = object;
    return object;
}

// The utility class's side: the root, the toolkit, and listeners as emission hooks.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    if (g_strv_length(parts) == 3) {
        const GType type = g_type_from_name(parts[1]);
        const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
        if (signal) {
            Tree& t = AccessibleTree();
            id = t.nextListener++;
            t.listeners[id] =
                Listener{signal, g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)};
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalListener(guint id) {
    auto it = AccessibleTree().listeners.find(id);
    if (it == AccessibleTree().listeners.end())
        return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    AccessibleTree().listeners.erase(it);
}

AtkObject* Root() {
    return AccessibleTree().application.object;
}

const gchar* ToolkitName() {
    return "Win32 dialogs over SDL";
}

const gchar* ToolkitVersion() {
    return "1.0";
}

void InstallUtility() {
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = AddGlobalListener;
    util->remove_global_event_listener = RemoveGlobalListener;
    util->get_root = Root;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
}

// The root and the classes, which exist before the bridge asks for their signals by name.
void MakeRoot() {
    InstallUtility();
    g_type_class_unref(g_type_class_ref(WindowType()));
    g_type_class_unref(g_type_class_ref(ButtonType()));
    g_type_class_unref(g_type_class_ref(LabelType()));
    AtkObject* root = MakeObject(AccessibleTree().application, AccessibleType(), ATK_ROLE_APPLICATION);
    atk_object_set_name(root, program_invocation_short_name);
}

// Looks for the bus once; publishes the tree when it is there.
bool Published(ScreenId screen) {
    Tree& t = AccessibleTree();
    if (t.bus != Tree::Bus::NotLookedFor)
        return t.bus == Tree::Bus::Published;
    t.bus = Tree::Bus::Absent;
    if (!AccessibilityBusRunning(screen))
        return false;
    MakeRoot();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0)
        return false;
    StartServingBus();
    t.bus = Tree::Bus::Published;
    return true;
}

Node* Find(AccessibleId id) {
    if (AccessibleTree().bus != Tree::Bus::Published)
        return nullptr;
    auto it = AccessibleTree().nodes.find(id);
    return it == AccessibleTree().nodes.end() ? nullptr : it->second.get();
}

// Deprecated in ATK, but its focus tracker is where the bridge sends AT-SPI's focus event from.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void NotifyFocus(AtkObject* object) {
    atk_focus_tracker_notify(object);
}
G_GNUC_END_IGNORE_DEPRECATIONS

// Announces what changed in the states of a node and of everything below it.
void Announce(Node& node) {
    const unsigned bits = StateBits(node), changed = bits ^ node.reported;
    node.reported = bits;
    for (unsigned i = 0; i < kStateCount; ++i) {
        if (!(changed & (1u << i)))
            continue;
        const std::string signal = std::string("state-change::") + kBusStateNames[i];
        g_signal_emit_by_name(node.object, signal.c_str(), kBusStateNames[i],
                              (bits & (1u << i)) ? TRUE : FALSE);
    }
    if (IsWindow(node)) {
        if ((bits & (1u << kShowing)) && !node.created) {
            node.created = true;
            g_signal_emit_by_name(node.object, "create");
        }
        if (changed & (1u << kActive))
            g_signal_emit_by_name(node.object, (bits & (1u << kActive)) ? "activate" : "deactivate");
    }
    if ((changed & (1u << kFocused)) && (bits & (1u << kFocused)))
        NotifyFocus(node.object);
    for (Node* child : node.children)
        Announce(*child);
}

void Forget(Node& node) {
    const AccessibleId id = node.id;
    for (Node* child : node.children)
        Forget(*child);
    if (IsWindow(node))
        g_signal_emit_by_name(node.object, "destroy");
    atk_object_notify_state_change(node.object, ATK_STATE_DEFUNCT, TRUE);
    reinterpret_cast<Accessible*>(node.object)->node = nullptr;
    g_object_unref(node.object);
    AccessibleTree().nodes.erase(id);
}

} // namespace

void AddAccessible(AccessibleId id, AccessibleId parent, AccessibleRole role, const std::wstring& name,
                   ScreenId screen) {
    if (!id || (parent == 0 && !Published(screen)) || Find(id))
        return;
    Node* owner = parent ? Find(parent) : nullptr;
    if (parent && !owner)
        return;
    auto node = std::make_unique<Node>();
    node->id = id;
    node->role = role;
    node->parent = owner;
    const GType type = IsWindow(*node)                      ? WindowType()
                       : role == AccessibleRole::PushButton ? ButtonType()
                                                            : LabelType();
    AtkObject* object = MakeObject(*node, type, AtkRoleOf(role));
    atk_object_set_name(object, ToUtf8(name).c_str());
    AtkObject* container = owner ? owner->object : AccessibleTree().application.object;
    atk_object_set_parent(object, container);
    std::vector<Node*>& siblings = owner ? owner->children : AccessibleTree().windows;
    siblings.push_back(node.get());
    node->reported = StateBits(*node);
    AccessibleTree().nodes[id] = std::move(node);
    g_signal_emit_by_name(container, "children-changed::add", static_cast<guint>(siblings.size() - 1),
                          object);
}

void SetAccessibleName(AccessibleId id, const std::wstring& name) {
    Node* node = Find(id);
    const std::string text = ToUtf8(name);
    if (node && g_strcmp0(atk_object_get_name(node->object), text.c_str()) != 0)
        atk_object_set_name(node->object, text.c_str());
}

void SetAccessibleRole(AccessibleId id, AccessibleRole role) {
    Node* node = Find(id);
    if (!node || !IsWindow(*node) || node->role == role)
        return;
    node->role = role;
    atk_object_set_role(node->object, AtkRoleOf(role));
}

void SetAccessibleStates(AccessibleId id, const AccessibleStates& states) {
    Node* node = Find(id);
    if (!node || node->states == states)
        return;
    node->states = states;
    Announce(*node);
}

void RemoveAccessible(AccessibleId id) {
    Node* node = Find(id);
    if (!node)
        return;
    std::vector<Node*>& siblings = node->parent ? node->parent->children : AccessibleTree().windows;
    AtkObject* container = node->parent ? node->parent->object : AccessibleTree().application.object;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] != node)
            continue;
        AtkObject* object = ATK_OBJECT(g_object_ref(node->object));
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        g_signal_emit_by_name(container, "children-changed::remove", static_cast<guint>(i), object);
        Forget(*node);
        g_object_unref(object);
        return;
    }
}

void SetAccessibleCallbacks(const AccessibleCallbacks& callbacks) {
    AccessibleTree().callbacks = callbacks;
}

} // namespace backend
