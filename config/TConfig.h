#pragma once
// The settings object: every setting of the gadget as text, loaded from the
// INI file, completed with per-gadget defaults and written back. One table of
// INI keys (TConfig.cpp) drives both the load and the save.

#include <QString>

// Name of the database section of the INI file (read only).
inline const QString SECAO_CONFIG_ARQINI = QStringLiteral("Configuracoes");

// The settings fields, in their fixed order (after FSecao). Each X(name)
// becomes the field F<name>, the reader name() and the writer setname().
#define TCONFIG_CAMPOS(X)                                                                          \
    X(LocRem) X(Servidor) X(Protocolo) X(CaminhoBanco) X(Usuario) X(Senha) X(Filial)               \
    X(SempreVisivel) X(Transparencia) X(Empresa) X(TipoVenda) X(Periodo) X(AtualizaDados) X(PosX)  \
    X(PosY) X(IniWindows) X(DataInicial) X(DataFinal) X(TipoDeLucro) X(Listar) X(Faturados)        \
    X(Contas) X(Margem) X(HoraIni) X(HoraFim) X(Dia) X(Modo) X(FiltroData) X(Meta) X(Devolucoes)   \
    X(Trocas) X(Pedidos) X(TiposPedido) X(HoraIniExp) X(HoraFimExp) X(MostraPedidos)               \
    X(PedidosImportados)

class TConfig {
public:
    TConfig() = default;                       // no section: database settings only
    explicit TConfig(const QString& secao);    // settings of the gadget section `secao`

    // The INI file this process uses (see ConfigPath.h).
    void CarregarIni();
    void InstanciaVariaveis(const QString& codigoGadget);
    void SalvarIni();
    // The period's dates from today's date (Relogio::Hoje) for Periodo "0" to
    // "4": the current month, or the last 7, 30, 60 or 90 days up to today.
    // Any other Periodo (a range another program wrote, or no choice) keeps
    // DataInicial and DataFinal as they are. The ranking calls it before
    // every reading, so the range follows the calendar while the program runs
    // and a period saved in the dialog applies at once; the fields keep the
    // dates used, which SalvarIni writes. True when the dates changed.
    bool CalculaDatasPeriodo();
    QString RetornaContasCaixa() const;

    const QString& Secao() const { return FSecao; }

#define TCONFIG_PROPRIEDADE(n)                                                                     \
    const QString& n() const { return F##n; }                                                      \
    void set##n(const QString& v) { F##n = v; }
    TCONFIG_CAMPOS(TCONFIG_PROPRIEDADE)
#undef TCONFIG_PROPRIEDADE

private:
    friend struct TChavesIni; // the table of INI keys, over the fields below
    QString FSecao;
#define TCONFIG_CAMPO(n) QString F##n;
    TCONFIG_CAMPOS(TCONFIG_CAMPO)
#undef TCONFIG_CAMPO
};

// A settings object without a section, loaded now: the database settings as
// the INI file holds them at this moment (every call reads the file again).
TConfig CarregarConfigBanco();

// First and last day of the current month (per the settable clock), in the
// short date format.
QString RetornaPrimeiroDiaMes();
QString RetornaUltimoDiaMes();
