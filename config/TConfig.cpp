// The settings object: every setting as text, loaded from the INI file,
// completed with per-gadget defaults and written back.
//
// Choices and deviations, beyond the rules of the INI layer (IniFile.h):
//  - "empty" is empty text; "blank" is text whose every character is U+0020 or
//    below (Delphi's Trim removes those), e.g. "   " or a tab.
//  - Dates: "dd/mm/yyyy" and the short date format are both dd<sep>MM<sep>yyyy
//    with the locale's date separator (Datas.h), so the short-format text of
//    RetornaPrimeiroDiaMes / RetornaUltimoDiaMes always reads back.
//  - "GCV": Periodo is converted after the blank check as a decimal whole
//    number (optional sign, surrounding blanks ignored, int range). A Periodo
//    that is not a whole number is treated as "0" (current month) instead of
//    raising a conversion error: the field itself becomes "0", as a blank one
//    does, and the dates are those of the current month. So start-up is never
//    left half done and the saved file agrees with the dates shown.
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

#include "config/ConfigPath.h"
#include "config/Datas.h"
#include "config/IniFile.h"
#include "config/Relogio.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString SECAO_CONTA_CAIXA = QStringLiteral("GadGetContaCaixa");
const QString MARCA_CONTAS_CAIXA = QStringLiteral("ContasCaixa=");

bool EmBranco(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

QString SemBrancos(const QString& s) {
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s[i].unicode() <= 0x20)
        ++i;
    while (f > i && s[f - 1].unicode() <= 0x20)
        --f;
    return s.mid(i, f - i);
}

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
        if (!EmBranco(linha.toString())) {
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

TConfig::TConfig(const QString& secao) : FSecao(secao) {}

void TConfig::CarregarIni() {
    const QString caminho = CaminhoArqIni();
    const TArquivoIni ini = TArquivoIni::Carregar(caminho);
    auto ler = [&ini](const QString& secao, const char* chave) {
        return ini.LerString(secao, QString::fromLatin1(chave));
    };

    FLocRem = ler(SECAO_CONFIG_ARQINI, "LocRem");
    FServidor = ler(SECAO_CONFIG_ARQINI, "Servidor");
    FProtocolo = ler(SECAO_CONFIG_ARQINI, "Protocolo");
    FCaminhoBanco = ler(SECAO_CONFIG_ARQINI, "CaminhoBanco");
    FUsuario = ler(SECAO_CONFIG_ARQINI, "Usuario");
    FSenha = ler(SECAO_CONFIG_ARQINI, "Senha");
    FFilial = ler(SECAO_CONFIG_ARQINI, "Filial");

    if (FSecao.isEmpty())
        return;

    FSempreVisivel = ler(FSecao, "SempreVisivel");
    FTransparencia = ler(FSecao, "Transparencia");
    FEmpresa = ler(FSecao, "Empresa");
    FAtualizaDados = ler(FSecao, "AtualizaDados");
    FPosX = ler(FSecao, "PosX");
    FPosY = ler(FSecao, "PosY");
    FTipoDeLucro = ler(FSecao, "TipoDeLucro");
    FListar = ler(FSecao, "Listar");
    FFaturados = ler(FSecao, "Faturados");
    FMargem = ler(FSecao, "Margem");
    FMeta = ler(FSecao, "Meta");
    FHoraIniExp = ler(FSecao, "HoraIniExp");
    FHoraFimExp = ler(FSecao, "HoraFimExp");
    FDevolucoes = ler(FSecao, "Devolucoes");
    FTrocas = ler(FSecao, "Trocas");
    FPedidos = ler(FSecao, "Pedidos");
    FTiposPedido = ler(FSecao, "TiposPedido");
    FModo = ler(FSecao, "Modo");
    FFiltroData = ler(FSecao, "FiltroData");
    FTipoVenda = ler(FSecao, "TipoVenda");
    FDataInicial = ler(FSecao, "DataInicial");
    FDataFinal = ler(FSecao, "DataFinal");
    FPeriodo = ler(FSecao, "Periodo");
    FMostraPedidos = ler(FSecao, "MostraPedidos");
    FPedidosImportados = ler(FSecao, "PedidosImportados");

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
        const QByteArray c = caminho.toUtf8();
        throw std::runtime_error("Unable to read " +
                                 std::string(c.constData(), static_cast<size_t>(c.size())));
    }
    return ContasCaixaDoTexto(DecodificarTextoIni(bytes));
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
        int periodo = SemBrancos(FPeriodo).toInt(&inteiro, 10);
        if (!inteiro) { // not a whole number: treated as "0"
            FPeriodo = QStringLiteral("0");
            periodo = 0;
        }
        auto ultimosDias = [&](int dias) {
            FDataInicial = FormatarDataCurta(hoje.addDays(-dias));
            FDataFinal = FormatarDataCurta(hoje);
        };
        switch (periodo) {
        case 0:
            FDataInicial = ReescreverData(RetornaPrimeiroDiaMes());
            FDataFinal = ReescreverData(RetornaUltimoDiaMes());
            break;
        case 1:
            ultimosDias(7);
            break;
        case 2:
            ultimosDias(30);
            break;
        case 3:
            ultimosDias(60);
            break;
        case 4:
            ultimosDias(90);
            break;
        default:
            break; // any other whole number: the dates stay
        }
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

void TConfig::SalvarIni() {
    if (FSecao.isEmpty())
        return; // no gadget section: nothing of ours to write

    std::vector<std::pair<QString, QString>> chaves;
    auto sempre = [&chaves](const char* chave, const QString& valor) {
        chaves.emplace_back(QString::fromLatin1(chave), valor);
    };
    auto seNaoVazio = [&chaves](const char* chave, const QString& valor) {
        if (!valor.isEmpty())
            chaves.emplace_back(QString::fromLatin1(chave), valor);
    };

    sempre("SempreVisivel", FSempreVisivel);
    sempre("Transparencia", FTransparencia);
    sempre("Empresa", FEmpresa);
    sempre("AtualizaDados", FAtualizaDados);
    sempre("PosX", FPosX);
    sempre("PosY", FPosY);
    sempre("IniWindows", FIniWindows);

    seNaoVazio("TipoDeLucro", FTipoDeLucro);
    seNaoVazio("Listar", FListar);
    seNaoVazio("Faturados", FFaturados);
    seNaoVazio("ContasCaixa", FContas);
    seNaoVazio("Margem", FMargem);
    seNaoVazio("Meta", FMeta);
    seNaoVazio("HoraIniExp", FHoraIniExp);
    seNaoVazio("HoraFimExp", FHoraFimExp);
    seNaoVazio("Devolucoes", FDevolucoes);
    seNaoVazio("Trocas", FTrocas);
    seNaoVazio("Pedidos", FPedidos);
    seNaoVazio("TiposPedido", FTiposPedido);
    seNaoVazio("TipoVenda", FTipoVenda);
    seNaoVazio("FiltroData", FFiltroData);
    seNaoVazio("DataInicial", FDataInicial);
    seNaoVazio("DataFinal", FDataFinal);
    seNaoVazio("Periodo", FPeriodo);
    seNaoVazio("MostraPedidos", FMostraPedidos);
    seNaoVazio("PedidosImportados", FPedidosImportados);

    sempre("Modo", FModo);
    sempre("GadGet", QString()); // the application title, empty in this program

    GravarStringsIni(CaminhoArqIni(), FSecao, chaves);
}

QString RetornaPrimeiroDiaMes() {
    const QDate hoje = Relogio::Hoje();
    return FormatarDataCurta(QDate(hoje.year(), hoje.month(), 1));
}

QString RetornaUltimoDiaMes() {
    const QDate hoje = Relogio::Hoje();
    return FormatarDataCurta(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}
