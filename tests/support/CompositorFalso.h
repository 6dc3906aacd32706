#pragma once
// A stand-in for a compositing manager on the test's X display: an X client
// of its own that owns the _NET_WM_CM_S<screen> selection (which is all a
// program can see of a compositor) while it lives. It composites nothing:
// the X server keeps showing windows as it does without a compositor.
#include <xcb/xcb.h>

class CompositorFalso {
public:
    // Takes the selection on the display of DISPLAY; Ativo() tells whether
    // it could.
    CompositorFalso();
    // Gives it up: the connection closes, as a compositor's that ends.
    ~CompositorFalso();
    CompositorFalso(const CompositorFalso&) = delete;
    CompositorFalso& operator=(const CompositorFalso&) = delete;

    bool Ativo() const { return FAtivo; }

private:
    xcb_connection_t* FConexao = nullptr;
    bool FAtivo = false;
};
