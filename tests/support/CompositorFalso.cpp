/*
 * Connects to the X display, steps to the connection's default screen, interns the _NET_WM_CM_S<n>
 * atom for it and claims that selection with a 1x1 input-only window. The owner is then read back
 * to set FAtivo. The destructor closes the connection, and with it the server drops the selection.
 */
#include "support/CompositorFalso.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

CompositorFalso::CompositorFalso() {
    int tela = 0;
    FConexao = xcb_connect(nullptr, &tela);
    if (!FConexao || xcb_connection_has_error(FConexao)) return;
    const xcb_setup_t* setup = xcb_get_setup(FConexao);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // The iterator starts at screen 0, so it steps `tela` times; a screen number past the list
    // leaves rem at 0 and the object stays inactive.
    for (int i = 0; i < tela && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return;
    const QByteArray nome = "_NET_WM_CM_S" + QByteArray::number(tela);
    xcb_intern_atom_reply_t* atomo = xcb_intern_atom_reply(
        FConexao, xcb_intern_atom(FConexao, 0, static_cast<uint16_t>(nome.size()), nome.constData()), nullptr);
    if (!atomo) return;
    const xcb_window_t janela = xcb_generate_id(FConexao);
    xcb_create_window(FConexao, XCB_COPY_FROM_PARENT, janela, it.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(FConexao, janela, atomo->atom, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* dono =
        xcb_get_selection_owner_reply(FConexao, xcb_get_selection_owner(FConexao, atomo->atom), nullptr);
    // Setting the owner sends no reply, so ownership counts only when the server reports this
    // window as the owner.
    FAtivo = dono && dono->owner == janela;
    std::free(dono);
    std::free(atomo);
}

CompositorFalso::~CompositorFalso() {
    if (FConexao) xcb_disconnect(FConexao);
}
