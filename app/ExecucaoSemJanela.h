#pragma once
// Runs without any window (--report, --snapshot): the same start-up and the
// same refresh as the window, then writes what the gadget shows and ends.
// Takes no instance lock and writes nothing but its output: no INI save, no
// autostart entry, no tray icon.
#include <cstdio>

#include <QImage>
#include <QString>

struct OpcoesLinhaComando;
class TABCVendedores;

// 0 on success; otherwise 1 with the error's text on `erros` (for start-up
// failures, the text of the first message the start-up gave).
int ExecutarSemJanela(const OpcoesLinhaComando& opcoes, std::FILE* saida, std::FILE* erros);

// What the two views show, as text: the summary view (title, the five names,
// period, branch), then the detail view (period, branch, the seven rows and
// the totals block).
QString TextoRelatorio(const TABCVendedores& gadget);
// One JSON object: element name -> text it shows.
QString JsonRelatorio(const TABCVendedores& gadget);
// The summary view and the detail view side by side, as they show at the
// set opacity, over a plain desktop colour.
QImage ImagemVisoes(TABCVendedores& gadget);
