#pragma once
// The ranking gadget as the program runs it, for the dialog tests: a retail
// database made by the development generator (made once per test program,
// with a second active branch of an existing name added), an INI file in a
// fresh folder, the real start-up context (global Inic) and the gadget on a
// host window with the two style sets.
#include "app/TInicializacao.h"
#include "ranking/TABCVendedores.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class TConfig;

namespace dialogosteste {

// Branches of the test database as the branch list shows them, in list order
// (item 0 "Todas as Filiais" left out), and their codes.
struct TFilialTeste {
    QString codigo;
    QString nome;
};
const QList<TFilialTeste>& FiliaisListadas();
// The branch name the gadget's captions use for a code, and codes that are not listed.
inline const QString CODIGO_INATIVA = QStringLiteral("04");      // FILIALATIVA 'N'
inline const QString CODIGO_NULA = QStringLiteral("05");         // FILIALATIVA null
inline const QString CODIGO_REPETIDA_1 = QStringLiteral("03");   // same name as ...
inline const QString CODIGO_REPETIDA_2 = QStringLiteral("07");   // ... this one

// The shared database (created on first use).
QString BancoTeste();

// The value of `chave` in the gadget section of the INI file `arquivo`; a
// null string when the key is absent.
QString ChaveIni(const QString& arquivo, const QString& chave);

struct Ambiente {
    // `secaoGadget`: lines of the gadget section written before start-up
    // ("Chave=Valor"), the rest comes from the defaults.
    explicit Ambiente(const QByteArray& secaoGadget = {});
    ~Ambiente();

    TConfig& Config() const;
    // What the gadget's views show, by element name.
    QMap<QString, QString> Textos() const;

    QString pasta;
    QString arquivoIni;
    // Errors the guard reported meanwhile (instead of its message box).
    QStringList erros;
    std::unique_ptr<QWidget> frm;
    std::unique_ptr<TInicializacao> inicializacao;
    std::unique_ptr<TABCVendedores> gadget;
};

// Drops the two dialogs, so the next opening creates them again.
void DescartaDialogos();

}  // namespace dialogosteste
