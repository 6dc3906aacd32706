#pragma once
// Opening the two dialogs of the ranking gadget: each is made on first use
// and kept, placed over the view the user sees, kept on the screen and shown
// modally.
class TABCVendedores;

void AbreConfiguracao(TABCVendedores& gadget);
void AbreSobre(TABCVendedores& gadget);

// Makes the gadget's configure and about buttons open the two dialogs.
void LigaDialogos(TABCVendedores& gadget);
