#pragma once
// Databases for the tests of db/: a small generated retail database and a
// tiny dialect-3 database with one column of every kind.
#include <QDate>
#include <QString>

namespace bancoteste {
// A new empty folder, kept after the run so a failing test leaves its files.
QString PastaNova(const QString& tag);
// A fresh retail database with `pedidos` orders, the last order day 2024-03-15.
QString CriarRetail(const QString& tag, int pedidos = 150);
inline QDate Hoje() { return QDate(2024, 3, 15); }
// A fresh dialect-3 database with table TIPOS (see BancoTeste.cpp).
QString CriarTipos(const QString& tag);
}  // namespace bancoteste
