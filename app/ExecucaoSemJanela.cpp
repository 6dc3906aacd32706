#include "app/ExecucaoSemJanela.h"

#include "app/CommandLine.h"
#include "config/RegistroErros.h"
#include "desktop/Guard.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "desktop/ServicosDesktop.h"
#include "ranking/TABCVendedores.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

void Escrever(std::FILE* destino, const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
    std::fflush(destino);
}

QString Json(const QString& texto) {
    // A one-element array gives the escaped string between its brackets.
    QByteArray a = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The text with its control characters written as visible escapes ("\n",
// "\t", "\r", "\x1b", "\u2028"...), so a name from the database can
// neither split a row of the report nor drive the terminal.
QString EscapesVisiveis(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\n') r += QStringLiteral("\\n");
        else if (u == u'\t') r += QStringLiteral("\\t");
        else if (u == u'\r') r += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            r += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            r += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else r += c;
    }
    return r;
}

QString Alinha(const QString& texto, qsizetype largura, bool direita) {
    return direita ? texto.rightJustified(largura) : texto.leftJustified(largura);
}

// Desktop colour behind the views in the picture.
const QColor FUNDO(0x3C, 0x5A, 0x78);
constexpr int MARGEM = 12;

}  // namespace

QString TextoRelatorio(const TABCVendedores& gadget) {
    QMap<QString, QString> t;
    for (const auto& [nome, texto] : gadget.TextosVisoes()) t.insert(nome, EscapesVisiveis(texto));
    const auto n = [](const char* prefixo, int i) { return QString::fromLatin1(prefixo) + QString::number(i); };

    QString r;
    r += t["lblTitResumo"] + u'\n';
    for (int i = 1; i <= LINHAS_RESUMO_ABC; ++i)
        r += QStringLiteral("%1º %2\n").arg(i).arg(t[NomeLinhaABC(COLUNA_RESUMO_ABC, i)]);
    r += t["lblPeriodMin"] + u'\n';
    r += t["lblFilialMin"] + u'\n';
    r += u'\n';

    r += t["lblPeriodMax"] + u'\n';
    r += t["lblFilialMax"] + u'\n';
    r += u'\n';
    // The table: rank, then the six columns, each as wide as its longest text.
    const auto& colunas = COLUNAS_ABC;
    const auto& titulos = TITULOS_ABC;
    qsizetype largura[6];
    for (int c = 0; c < 6; ++c) {
        largura[c] = t[QString::fromLatin1(titulos[c])].size();
        for (int i = 1; i <= LINHAS_DETALHE_ABC; ++i) largura[c] = std::max(largura[c], t[n(colunas[c], i)].size());
    }
    const auto linha = [&](const QString& rank, const std::function<QString(int)>& celula) {
        QString l = rank.leftJustified(4);
        for (int c = 0; c < 6; ++c) l += (c ? QStringLiteral("  ") : QString()) + Alinha(celula(c), largura[c], c >= 2);
        while (l.endsWith(u' ')) l.chop(1);
        return l;
    };
    r += linha(QString(), [&](int c) { return t[QString::fromLatin1(titulos[c])]; }) + u'\n';
    for (int i = 1; i <= LINHAS_DETALHE_ABC; ++i)
        r += linha(QStringLiteral("%1º").arg(i), [&](int c) { return t[n(colunas[c], i)]; }) + u'\n';
    r += u'\n';
    for (int i = 1; i <= 3; ++i) r += t[n("txtTotTit", i)] + QStringLiteral(": ") + t[n("lblTotValor", i)] + u'\n';
    return r;
}

QString JsonRelatorio(const TABCVendedores& gadget) {
    QStringList pares;
    for (const auto& [nome, texto] : gadget.TextosVisoes()) pares << QStringLiteral("  %1: %2").arg(Json(nome), Json(texto));
    return QStringLiteral("{\n") + pares.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n");
}

QImage ImagemVisoes(TABCVendedores& gadget) {
    TRetangulo* resumo = gadget.rtgResumo;
    TRetangulo* detalhe = gadget.rtgDetalhe;
    const bool detalheVisivel = !detalhe->isHidden();
    const bool resumoVisivel = !resumo->isHidden();
    // Hidden views are not drawn: both shown while they are rendered.
    detalhe->show();
    resumo->show();

    const QSize tamanho(MARGEM * 3 + resumo->width() + detalhe->width(),
                        MARGEM * 2 + std::max(resumo->height(), detalhe->height()));
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(FUNDO);
    {
        QPainter pintor(&imagem);
        resumo->render(&pintor, QPoint(MARGEM, MARGEM), QRegion(), QWidget::DrawChildren);
        detalhe->render(&pintor, QPoint(MARGEM * 2 + resumo->width(), MARGEM), QRegion(), QWidget::DrawChildren);
    }
    detalhe->setVisible(detalheVisivel);
    resumo->setVisible(resumoVisivel);
    return imagem;
}

int ExecutarSemJanela(const OpcoesLinhaComando& opcoes, std::FILE* saida, std::FILE* erros) {
    // The headless side of the desktop services for this run: no lock, no
    // autostart entry, no tray icon, nothing saved.
    std::unique_ptr<TServicosDesktop> anteriores = UsarServicosDesktop(CriarServicosSemJanela());
    // The first error reported anywhere (start-up messages, guarded handlers)
    // is the one the caller gets.
    QString erro;
    const auto anota = [&erro](const QString& texto) {
        if (erro.isEmpty()) erro = texto.isEmpty() ? QStringLiteral("Erro desconhecido.") : texto;
    };
    DefinirCapturaMensagens([&anota](TTipoMensagem, const QString& texto) { anota(texto); });
    SetGuardReporter(anota);

    int codigo = 0;
    try {
        TfrmABCVend form;  // the start-up: settings, connection, defaults
        TInicializacao* inic = form.getInicializacao();
        if (erro.isEmpty() && (!inic || inic->FimSolicitado() || !inic->IniciandoGadget()))
            anota(QStringLiteral("A inicialização não foi concluída."));
        if (erro.isEmpty()) {
            form.FormActivate(&form);  // the launch and the first refresh
            if (erro.isEmpty() && !Gadget) anota(QStringLiteral("O gadget não foi criado."));
            // The refresh reads on the ranking's worker: what is printed or
            // drawn is the ranking that reading delivers (its error, if any).
            if (erro.isEmpty()) Gadget->AguardarLeitura();
        }
        if (erro.isEmpty()) {
            if (!opcoes.arquivoImagem.isEmpty()) {
                const QImage imagem = ImagemVisoes(*Gadget);
                if (!imagem.save(opcoes.arquivoImagem, "PNG"))
                    anota(QStringLiteral("Não foi possível gravar a imagem em %1.").arg(opcoes.arquivoImagem));
            }
            if (erro.isEmpty() && opcoes.relatorio)
                Escrever(saida, opcoes.json ? JsonRelatorio(*Gadget) : TextoRelatorio(*Gadget));
        }
    } catch (const std::exception& e) {
        // Start-up messages and guarded errors are logged where they are
        // reported; this one (the reading's own error) is logged here.
        RegistrarErro(QString::fromUtf8(e.what()), CausaDoErro(e));
        anota(QString::fromUtf8(e.what()));
    } catch (...) {
        RegistrarErro(QString(), QString());
        anota(QString());
    }
    if (!erro.isEmpty()) {
        Escrever(erros, erro.endsWith(u'\n') ? erro : erro + u'\n');
        codigo = 1;
    }
    SetGuardReporter({});
    DefinirCapturaMensagens({});
    UsarServicosDesktop(std::move(anteriores));
    return codigo;
}
