#pragma once
// The tray icon's menu and click on the ranking gadget: refresh now, the
// configuration dialog, the about box, bringing the panel back, and closing
// as its close button does.
class TABCVendedores;

// Sets the tray icon's actions on `gadget`. The connection entry is left as
// it was set (unset, it shows disabled).
void LigaBandeja(TABCVendedores& gadget);

// "Mostrar": brings the view the user sees, with its menu strip, inside the
// primary screen when any of it lies outside (the new place is saved as a
// drag saves it), puts the panel above the other windows and shows the strip
// for a moment, so the user sees where the panel is and reaches its buttons.
void MostraGadget(TABCVendedores& gadget);
