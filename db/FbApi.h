#pragma once
// Small helpers over the Firebird client interface: the master interface, a
// status object that disposes of itself, and (FbRef.h) an owning pointer that
// releases a reference-counted interface on every path.
#include "db/FbRef.h"

#include <firebird/Interface.h>

namespace fb {

// The master interface. Its first use also arranges for EncerrarCliente() to
// run at exit.
Firebird::IMaster* master();
Firebird::IUtil* util();

// Shuts the client library down and waits for it: every attachment still open
// is closed and the threads of the embedded engine end. Called on every way
// out of a process that used the library (it also runs from exit() on its
// own), so no engine thread is still running while the process ends. Nothing
// happens when the library was never used or was already shut down; after
// it, the library refuses every new attachment.
void EncerrarCliente();

// A status vector, checked after each call (no exceptions from the library).
class Status {
public:
    Status() : FStatus(master()->getStatus()), FWrapper(FStatus) {}
    ~Status() { FStatus->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &FWrapper; }
    Firebird::CheckStatusWrapper* get() { return &FWrapper; }
    bool failed() const { return (FStatus->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    const intptr_t* errors() const { return FStatus->getErrors(); }
    void clear() { FWrapper.init(); }

private:
    Firebird::IStatus* FStatus;
    Firebird::CheckStatusWrapper FWrapper;
};

}  // namespace fb
