// The settings object: every setting as text, loaded from the INI file,
// completed with per-gadget defaults and written back.
//
// Choices and deviations, beyond the rules of the INI layer (IniFile.h):
//  - "empty" is empty text; "blank" is text whose every character is U+0020 or
//    below (Delphi's Trim removes those), e.g. "   " or a tab (Brancos.h).
//  - Dates: "dd/mm/yyyy" and the short date format are both dd<sep>MM<sep>yyyy
//    with the locale's date separator (Datas.h), so the short-format text of
//    RetornaPrimeiroDiaMes / RetornaUltimoDiaMes always reads back.
//  - "GCV": Periodo is converted after the blank check as a whole number by
//    the settings' one rule (Numeros.h). A Periodo that is not a whole number
//    is treated as "0" (current month) instead of raising a conversion error:
//    the field itself becomes "0", as a blank one does, and the dates are
//    those of the current month. So start-up is never left half done and the
//    saved file agrees with the dates shown.
//  - SalvarIni re-reads the file once and writes all its keys in one atomic
//    replace: a refused save changes nothing at all (a key-by-key writer would keep the
//    keys written before the refusal).
//  - An object without a section name never reads or writes the gadget
//    section: CarregarIni stops after the database section and SalvarIni
//    does nothing.
//  - CarregarIni never fails on a missing or unreadable file (every value
//    empty). Only in the section "GadGetContaCaixa", when the file exists, does
//    it call RetornaContasCaixa, which raises on a read error.
#include "config/TConfig.h"

#include "config/Brancos.h"
#include "config/ConfigPath.h"
#include "config/Datas.h"
#include "config/IniFile.h"
#include "config/Numeros.h"
#include "config/RegistroErros.h"
#include "config/Relogio.h"
#include "config/Windows1252.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString SECAO_CONTA_CAIXA = QStringLiteral("GadGetContaCaixa");
const QString MARCA_CONTAS_CAIXA = QStringLiteral("ContasCaixa=");

// Text in the short date format, read back as a date and written again
// "dd/mm/yyyy" (with Datas.h both are the same text).
QString ReescreverData(const QString& textoCurto) {
    const QDate data = LerDataCurta(textoCurto);
    return data.isValid() ? FormatarDataCurta(data) : textoCurto;
}

void SeVazio(QString& campo, const char* valor) {
    if (campo.isEmpty())
        campo = QString::fromLatin1(valor);
}

void SeVazio(QString& campo, const QString& valor) {
    if (campo.isEmpty())
        campo = valor;
}

void SeEmBranco(QString& campo, const char* valor) {
    if (EmBranco(campo))
        campo = QString::fromLatin1(valor);
}

void SeEmBranco(QString& campo, const QString& valor) {
    if (EmBranco(campo))
        campo = valor;
}

// The value of the first line holding the marker: everything after its first
// occurrence up to the end of the line. Lines end at CR, LF or CRLF, as a text
// file read line by line.
QString ContasCaixaDoTexto(const QString& texto) {
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    while (inicio < n) {
        qsizetype fim = inicio;
        while (fim < n && texto[fim] != u'\r' && texto[fim] != u'\n')
            ++fim;
        const QStringView linha = QStringView(texto).mid(inicio, fim - inicio);
        if (!EmBranco(linha)) {
            const qsizetype marca = linha.indexOf(MARCA_CONTAS_CAIXA);
            if (marca >= 0)
                return linha.mid(marca + MARCA_CONTAS_CAIXA.size()).toString();
        }
        if (fim < n && texto[fim] == u'\r' && fim + 1 < n && texto[fim + 1] == u'\n')
            ++fim;
        inicio = fim + 1;
    }
    return {};
}

} // namespace

// The keys of the INI file, one row each: its section, its name, its field,
// whether CarregarIni reads it and when SalvarIni writes it. The gadget
// section's rows stand in the order SalvarIni writes them; CarregarIni reads
// the same rows (the order of reading makes no difference). "HoraIni",
// "HoraFim" and "Dia" live in memory only and have no row.
struct TChavesIni {
    enum TSecao { Banco, Gadget }; // "Configuracoes" or the section named by FSecao
    enum TGravacao { Nunca, Sempre, SeNaoVazio };
    struct TChave {
        TSecao secao;
        const char* chave;
        QString TConfig::*campo; // nullptr: written empty, never read
        bool lida;
        TGravacao gravacao;
    };
    static const TChave LISTA[];
};

const TChavesIni::TChave TChavesIni::LISTA[] = {
    // Database section: read only.
    {Banco, "LocRem", &TConfig::FLocRem, true, Nunca},
    {Banco, "Servidor", &TConfig::FServidor, true, Nunca},
    {Banco, "Protocolo", &TConfig::FProtocolo, true, Nunca},
    {Banco, "CaminhoBanco", &TConfig::FCaminhoBanco, true, Nunca},
    {Banco, "Usuario", &TConfig::FUsuario, true, Nunca},
    {Banco, "Senha", &TConfig::FSenha, true, Nunca},
    {Banco, "Filial", &TConfig::FFilial, true, Nunca},
    // Gadget section: written always, also when empty ...
    {Gadget, "SempreVisivel", &TConfig::FSempreVisivel, true, Sempre},
    {Gadget, "Transparencia", &TConfig::FTransparencia, true, Sempre},
    {Gadget, "Empresa", &TConfig::FEmpresa, true, Sempre},
    {Gadget, "AtualizaDados", &TConfig::FAtualizaDados, true, Sempre},
    {Gadget, "PosX", &TConfig::FPosX, true, Sempre},
    {Gadget, "PosY", &TConfig::FPosY, true, Sempre},
    {Gadget, "IniWindows", &TConfig::FIniWindows, false, Sempre},
    // ... only when not empty (an empty field leaves the key in the file) ...
    {Gadget, "TipoDeLucro", &TConfig::FTipoDeLucro, true, SeNaoVazio},
    {Gadget, "Listar", &TConfig::FListar, true, SeNaoVazio},
    {Gadget, "Faturados", &TConfig::FFaturados, true, SeNaoVazio},
    {Gadget, "ContasCaixa", &TConfig::FContas, false, SeNaoVazio}, // loaded by RetornaContasCaixa
    {Gadget, "Margem", &TConfig::FMargem, true, SeNaoVazio},
    {Gadget, "Meta", &TConfig::FMeta, true, SeNaoVazio},
    {Gadget, "HoraIniExp", &TConfig::FHoraIniExp, true, SeNaoVazio},
    {Gadget, "HoraFimExp", &TConfig::FHoraFimExp, true, SeNaoVazio},
    {Gadget, "Devolucoes", &TConfig::FDevolucoes, true, SeNaoVazio},
    {Gadget, "Trocas", &TConfig::FTrocas, true, SeNaoVazio},
    {Gadget, "Pedidos", &TConfig::FPedidos, true, SeNaoVazio},
    {Gadget, "TiposPedido", &TConfig::FTiposPedido, true, SeNaoVazio},
    {Gadget, "TipoVenda", &TConfig::FTipoVenda, true, SeNaoVazio},
    {Gadget, "FiltroData", &TConfig::FFiltroData, true, SeNaoVazio},
    {Gadget, "DataInicial", &TConfig::FDataInicial, true, SeNaoVazio},
    {Gadget, "DataFinal", &TConfig::FDataFinal, true, SeNaoVazio},
    {Gadget, "Periodo", &TConfig::FPeriodo, true, SeNaoVazio},
    {Gadget, "MostraPedidos", &TConfig::FMostraPedidos, true, SeNaoVazio},
    {Gadget, "PedidosImportados", &TConfig::FPedidosImportados, true, SeNaoVazio},
    // ... and always, last.
    {Gadget, "Modo", &TConfig::FModo, true, Sempre},
    {Gadget, "GadGet", nullptr, false, Sempre}, // the application title, empty in this program
};

TConfig::TConfig(const QString& secao) : FSecao(secao) {}

void TConfig::CarregarIni() {
    const QString caminho = CaminhoArqIni();
    const TArquivoIni ini = TArquivoIni::Carregar(caminho);
    // Every key read has an empty default: a missing key empties its field.
    auto ler = [&](TChavesIni::TSecao secao, const QString& nomeSecao) {
        for (const auto& c : TChavesIni::LISTA)
            if (c.secao == secao && c.lida)
                this->*c.campo = ini.LerString(nomeSecao, QString::fromLatin1(c.chave));
    };
    ler(TChavesIni::Banco, SECAO_CONFIG_ARQINI);
    if (FSecao.isEmpty())
        return; // without a section name, the database section is all
    ler(TChavesIni::Gadget, FSecao);

    if (FSecao == SECAO_CONTA_CAIXA) {
        QByteArray ignorado;
        if (LerBytesArquivo(caminho, ignorado) != TLeituraIni::Ausente)
            FContas = RetornaContasCaixa();
    }
}

QString TConfig::RetornaContasCaixa() const {
    const QString caminho = CaminhoArqIni();
    QByteArray bytes;
    if (LerBytesArquivo(caminho, bytes) != TLeituraIni::Lido) {
        const QString motivo = MotivoDoSistema(errno);
        throw TErroComCausa(QStringLiteral("Unable to read ") + NomeLegivel(caminho),
                            QStringLiteral("arquivo \"%1\"").arg(NomeLegivel(caminho)) +
                                (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo));
    }
    return ContasCaixaDoTexto(DecodificarUtf8OuWindows1252(bytes));
}

void TConfig::InstanciaVariaveis(const QString& codigoGadget) {
    // 1. Every gadget code.
    FIniWindows = QStringLiteral("1");
    SeVazio(FTransparencia, "100");
    SeVazio(FAtualizaDados, "1");
    SeVazio(FSempreVisivel, "0");
    SeEmBranco(FMostraPedidos, "0");
    SeVazio(FPedidosImportados, "0");

    // 2. Code-specific defaults (codes compared exactly).
    const QDate hoje = Relogio::Hoje();
    const QString& c = codigoGadget;
    if (c == u"GRT") {
        SeVazio(FEmpresa, "00");
    } else if (c == u"GPP") {
        SeVazio(FMargem, "20");
    } else if (c == u"GVH") {
        SeVazio(FDia, FormatarDataCurta(hoje));
        SeVazio(FHoraIni, "8");
        SeVazio(FHoraFim, "18");
    } else if (c == u"GPM" || c == u"GCG") {
        SeVazio(FListar, "0");
        SeVazio(FTipoDeLucro, "1");
        if (FDataInicial.isEmpty())
            FDataInicial = ReescreverData(RetornaPrimeiroDiaMes());
        if (FDataFinal.isEmpty())
            FDataFinal = ReescreverData(RetornaUltimoDiaMes());
    } else if (c == u"GCV") {
        SeEmBranco(FTipoDeLucro, "0");
        SeEmBranco(FListar, "0");
        SeEmBranco(FPeriodo, "0");

        // 3. The period dates, whatever they held before.
        bool inteiro = false;
        ConverteInteiro(FPeriodo, &inteiro);
        if (!inteiro) // not a whole number: treated as "0"
            FPeriodo = QStringLiteral("0");
        CalculaDatasPeriodo();
    } else if (c == u"GTV") {
        SeEmBranco(FMeta, "0");
        SeEmBranco(FPedidos, "0");
        SeEmBranco(FHoraIni, "0");
        SeEmBranco(FHoraIniExp, "00:00");
        SeEmBranco(FHoraFim, "0");
        SeEmBranco(FHoraFimExp, "23:59");
        SeEmBranco(FFiltroData, "0");
        SeEmBranco(FDataInicial, FormatarDataCurta(hoje));
        SeEmBranco(FDataFinal, FormatarDataCurta(hoje));
        SeEmBranco(FTipoVenda, "0");
    }
}

bool TConfig::CalculaDatasPeriodo() {
    bool inteiro = false;
    const int periodo = ConverteInteiro(FPeriodo, &inteiro);
    if (!inteiro || periodo < 0 || periodo > 4)
        return false; // a range another program wrote: the dates stay
    const QDate hoje = Relogio::Hoje();
    QString inicial, final_;
    if (periodo == 0) {
        inicial = ReescreverData(RetornaPrimeiroDiaMes());
        final_ = ReescreverData(RetornaUltimoDiaMes());
    } else {
        static const int DIAS[] = {0, 7, 30, 60, 90};
        inicial = FormatarDataCurta(hoje.addDays(-DIAS[periodo]));
        final_ = FormatarDataCurta(hoje);
    }
    const bool mudou = inicial != FDataInicial || final_ != FDataFinal;
    FDataInicial = inicial;
    FDataFinal = final_;
    return mudou;
}

void TConfig::SalvarIni() {
    if (FSecao.isEmpty())
        return; // no gadget section: nothing of ours to write

    std::vector<std::pair<QString, QString>> chaves;
    for (const auto& c : TChavesIni::LISTA) {
        if (c.secao != TChavesIni::Gadget || c.gravacao == TChavesIni::Nunca)
            continue;
        const QString valor = c.campo ? this->*c.campo : QString();
        if (c.gravacao == TChavesIni::SeNaoVazio && valor.isEmpty())
            continue;
        chaves.emplace_back(QString::fromLatin1(c.chave), valor);
    }
    GravarStringsIni(CaminhoArqIni(), FSecao, chaves);
}

TConfig CarregarConfigBanco() {
    TConfig config;
    config.CarregarIni();
    return config;
}

QString RetornaPrimeiroDiaMes() {
    const QDate hoje = Relogio::Hoje();
    return FormatarDataCurta(QDate(hoje.year(), hoje.month(), 1));
}

QString RetornaUltimoDiaMes() {
    const QDate hoje = Relogio::Hoje();
    return FormatarDataCurta(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}
