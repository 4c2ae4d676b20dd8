// The thread's table of window bindings and its list of pending creations.
#include "atl/Binding.h"

#include <new>

namespace atl::detail {

// Both lists are intrusive, so that binding and unbinding never allocate: the node's own
// allocation is the only one that can fail.
struct BindingNode {
    const void* procedure = nullptr;
    void* object = nullptr;
    HWND hWnd = nullptr;
    BindingNode** table = nullptr; // the head of the thread list this node is in, if any
    BindingNode* prev = nullptr;
    BindingNode* next = nullptr;
    BindingNode** pending = nullptr; // the head of the pending list this node is in, if any
    BindingNode* pendingNext = nullptr;
};

namespace {

thread_local BindingNode* t_bound = nullptr;
thread_local BindingNode* t_pending = nullptr; // newest first

void Unlink(BindingNode* node) {
    if (!node->table)
        return;
    if (node->prev)
        node->prev->next = node->next;
    else
        *node->table = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->table = nullptr;
    node->prev = node->next = nullptr;
    node->hWnd = nullptr;
}

void Link(BindingNode* node, HWND hWnd) {
    Unlink(node);
    node->hWnd = hWnd;
    node->table = &t_bound;
    node->next = t_bound;
    if (t_bound)
        t_bound->prev = node;
    t_bound = node;
}

void RemovePending(BindingNode* node) {
    if (!node->pending)
        return;
    for (BindingNode** link = node->pending; *link; link = &(*link)->pendingNext) {
        if (*link == node) {
            *link = node->pendingNext;
            break;
        }
    }
    node->pending = nullptr;
    node->pendingNext = nullptr;
}

} // namespace

CWndBinding::~CWndBinding() {
    if (m_pNode) {
        RemovePending(m_pNode);
        Unlink(m_pNode);
        delete m_pNode;
    }
}

bool CWndBinding::Init(const void* procedure, void* object) {
    if (!m_pNode) {
        m_pNode = new (std::nothrow) BindingNode;
        if (!m_pNode)
            return false;
    }
    if (m_pNode->procedure != procedure) // a bound node keeps its procedure: it is the table key
        Unlink(m_pNode);
    m_pNode->procedure = procedure;
    m_pNode->object = object;
    return true;
}

void CWndBinding::Bind(HWND hWnd) {
    if (m_pNode)
        Link(m_pNode, hWnd);
}

void CWndBinding::Unbind() {
    if (m_pNode)
        Unlink(m_pNode);
}

void CWndBinding::BeginCreate() {
    if (!m_pNode)
        return;
    RemovePending(m_pNode);
    m_pNode->pending = &t_pending;
    m_pNode->pendingNext = t_pending;
    t_pending = m_pNode;
}

void CWndBinding::CancelCreate() {
    if (m_pNode)
        RemovePending(m_pNode);
}

void* CWndBinding::Find(HWND hWnd, const void* procedure) {
    if (!hWnd)
        return nullptr;
    for (BindingNode* node = t_bound; node; node = node->next) {
        if (node->hWnd == hWnd && node->procedure == procedure)
            return node->object;
    }
    return nullptr;
}

void* CWndBinding::ClaimCreate(HWND hWnd, const void* procedure) {
    for (BindingNode* node = t_pending; node; node = node->pendingNext) {
        if (node->procedure != procedure)
            continue;
        RemovePending(node);
        Link(node, hWnd);
        return node->object;
    }
    return nullptr;
}

} // namespace atl::detail
