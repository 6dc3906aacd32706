#pragma once
// The tray icon's menu and click on the ranking gadget: refresh now, the
// configuration dialog, the connection window, the about box, bringing the
// panel back, and closing as its close button does.
class TABCVendedores;

// Sets the tray icon's actions on `gadget`.
void LigaBandeja(TABCVendedores& gadget);

// "Conexão com o banco…": the connection window with the database in use;
// what the user saves is written to the file, the connection moves to it and
// the panel refreshes from it.
void TrocaBancoDoGadget(TABCVendedores& gadget);

// "Mostrar": brings the view the user sees, with its menu strip, onto the
// screen by the placement rule of a start (the new place is saved as a drag
// saves it), puts the panel above the other windows and shows the strip
// for a moment, so the user sees where the panel is and reaches its buttons.
void MostraGadget(TABCVendedores& gadget);
