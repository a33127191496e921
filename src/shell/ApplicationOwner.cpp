/*
 * Each new owner becomes the current one and remembers the previous, which it restores when
 * destroyed. freeAll deletes adopted objects newest first, clearing each named global before
 * deleting.
 */
#include "shell/ApplicationOwner.h"

#include <QtGlobal>

namespace {
// A plain pointer: static storage with nothing to destroy.
ApplicationOwner* current = nullptr;
} // namespace

ApplicationOwner::ApplicationOwner() : m_previous(current) {
    current = this;
}

ApplicationOwner::~ApplicationOwner() {
    freeAll();
    if (current == this) current = m_previous;
}

void ApplicationOwner::freeAll() {
    while (!m_owned.empty()) {
        Owned last = std::move(m_owned.back());
        m_owned.pop_back();
        if (last.forget) last.forget();
        // An object freed earlier leaves its QPointer null, and deleting null does nothing.
        delete last.object.data();
    }
}

ApplicationOwner& applicationOwner() {
    if (!current)
        qFatal("No ApplicationOwner: the program or test must create one before windows are opened");
    return *current;
}
