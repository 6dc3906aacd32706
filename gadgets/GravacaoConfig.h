#pragma once
// Every save of the settings goes through here (start-up, drag, close,
// the dialog's "Salvar"). A settings file that cannot be written never stops
// the gadget: the settings in memory still apply, and the user is told once
// per run and reason, in a box that does not wait, that the gadget's position
// and options will not be kept, and why (the file or its folder). The same
// line goes to the error log with the cause. A later save for the same reason
// says nothing; a save that works again simply works.
#include <functional>
#include <QString>

class TConfig;

// Saves `cfg` (SalvarIni). True when the file holds it; false when the file
// could not be written (already said). Other errors pass to the caller.
bool SalvarConfiguracao(TConfig& cfg);

// The text shown for a refusal with the given reason (TErroGravacaoIni::Motivo).
QString TextoConfigNaoGuardada(const QString& motivo);

// Tests replace the box: the hook receives the text instead. Empty: the box.
using TAvisoGravacao = std::function<void(const QString& texto)>;
void DefinirAvisoGravacao(TAvisoGravacao aviso);
// Forgets the reasons already said (tests run several starts in one process).
void EsquecerAvisosGravacao();
