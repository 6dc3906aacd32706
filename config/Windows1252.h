#pragma once
// 8-bit text as the retail system writes it: Windows-1252, the code page of
// the INI file and of the database's text columns, and the rule both use to
// tell it from UTF-8.
//
// Every byte reads and writes back as itself: the five bytes Windows-1252
// leaves undefined (81 8D 8F 90 9D) read as the C1 control characters of the
// same number and are written back as those bytes. Characters Windows-1252
// cannot hold are written as '?', as WideCharToMultiByte does (a surrogate
// pair is one character: one '?').
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString DecodificarWindows1252(QByteArrayView bytes);
QByteArray CodificarWindows1252(QStringView texto);
// Every character of `texto` has a byte of its own in Windows-1252.
bool CabeEmWindows1252(QStringView texto);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut short.
bool Utf8Valido(QByteArrayView bytes);
// UTF-8 when all of the bytes are valid UTF-8, Windows-1252 otherwise.
QString DecodificarUtf8OuWindows1252(QByteArrayView bytes);
