#pragma once
// A throw-away retail database for the ranking tests: created with the
// embedded engine in a fresh temporary folder, SQL dialect 1, filled from SQL
// files in tests/fixtures/ranking/.
#include <QString>
#include <QStringList>
#include <memory>

class TConexao;

namespace basedeteste {

// Statements of a script: one per ";" at the end of a line; a CREATE FUNCTION,
// CREATE PROCEDURE or ALTER FUNCTION runs up to its "END;" line. Lines starting with "--"
// are comments.
QStringList Instrucoes(const QString& script);

// Creates the database `caminho` and runs the fixture scripts `scripts`
// (names under tests/fixtures/ranking/), committing at the end. Raises
// std::runtime_error with the engine's text.
void Criar(const QString& caminho, const QStringList& scripts);

// A connection object attached to `caminho` (embedded engine, user SYSDBA)
// with its transaction started; raises when it cannot connect.
std::unique_ptr<TConexao> Conectar(const QString& caminho);

}  // namespace basedeteste
