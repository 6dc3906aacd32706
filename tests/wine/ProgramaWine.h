#pragma once
// What the tests of the Windows program under Wine share: the programs of
// the Windows build (scripts/build-windows, $RANK_WINDOWS_DIR or
// build-win/), a Wine prefix of the test program's own, the windows Wine
// maps on the X server and their pixels, the files the program leaves.
#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace programawine {

inline const QString TITULO_CONEXAO = QStringLiteral("Conexão com o banco de dados");

inline QString PastaWindows() {
    const QString definida = qEnvironmentVariable("RANK_WINDOWS_DIR");
    return definida.isEmpty() ? QStringLiteral(RANK_SOURCE_DIR "/build-win") : definida;
}

// Runs a program of the build machine and gives its standard output.
inline QByteArray Executa(const QString& comando, const QStringList& argumentos, int* codigo = nullptr,
                          int esperaMs = 30000) {
    QProcess p;
    p.start(comando, argumentos);
    p.waitForFinished(esperaMs);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The visible X windows named exactly `nome`.
inline QList<qulonglong> JanelasVisiveis(const QString& nome) {
    QList<qulonglong> ids;
    for (const QByteArray& id :
         Executa(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + nome + "$"}).split('\n'))
        if (!id.trimmed().isEmpty()) ids << id.trimmed().toULongLong();
    return ids;
}

inline qulonglong EsperaJanela(const QString& nome, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const QList<qulonglong> ids = JanelasVisiveis(nome);
        if (!ids.isEmpty()) return ids.first();
        QTest::qWait(250);
    }
    return 0;
}

inline QRect Geometria(qulonglong id) {
    const QByteArray g = Executa(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", QString::number(id)});
    QRect r;
    for (const QByteArray& linha : g.split('\n')) {
        if (linha.startsWith("X=")) r.moveLeft(linha.mid(2).toInt());
        if (linha.startsWith("Y=")) r.moveTop(linha.mid(2).toInt());
        if (linha.startsWith("WIDTH=")) r.setWidth(linha.mid(6).toInt());
        if (linha.startsWith("HEIGHT=")) r.setHeight(linha.mid(7).toInt());
    }
    return r;
}

// The screen's pixels in `area`, read from the X server.
inline QImage Pixels(const QRect& area) {
    const QString arquivo = testpaths::freshDir(QStringLiteral("wine-tela")) + QStringLiteral("/tela.png");
    Executa(QStringLiteral("import"), {"-window", "root", "-crop",
                                       QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                                       arquivo});
    return QImage(arquivo);
}

inline int CoresDistintas(const QImage& imagem) {
    QSet<QRgb> cores;
    for (int y = 0; y < imagem.height(); y += 2)
        for (int x = 0; x < imagem.width(); x += 2) cores.insert(imagem.pixel(x, y));
    return int(cores.size());
}

inline QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString ConsultaRegistro(const QStringList& argumentos, int* codigo) {
    return QString::fromLocal8Bit(Executa(QStringLiteral("wine"), QStringList{"reg", "query"} + argumentos, codigo));
}

// A shop's INI as the settings tool leaves it: CRLF, a comment, keys this
// program does not know, Windows-1252 text.
inline const QByteArray kIniLoja(
    "; Painel de Controle \xE9\r\n[Configuracoes]\r\nLocRem=R\r\nProtocolo=1\r\nServidor=127.0.0.1\r\n"
    "CaminhoBanco=C:\\Loja\\LOJA.FDB\r\nUsuario=SYSDBA\r\nSenha=masterkey\r\nOutroSistema=\xE7\xE3o\r\n\r\n"
    "[GadGetABCVendedores]\r\nPosX=300\r\nPosY=200\r\nSempreVisivel=1\r\n[GadGetContaCaixa]\r\nContas=1;2\r\n");

// One Wine prefix for the whole test program (making one takes seconds).
class TesteProgramaWine : public ::testing::Test {
protected:
    // Makes the prefix; false without wine or the Windows build.
    static bool CriarPrefixo(const QString& nome) {
        if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() ||
            !QFileInfo::exists(PastaWindows() + QStringLiteral("/rankvendedores/rankvendedores.exe")))
            return false;
        Prefixo = testpaths::freshDir(nome);
        qputenv("WINEPREFIX", QFile::encodeName(Prefixo));
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
        Executa(QStringLiteral("wineboot"), {"-i"}, nullptr, 180000);
        return true;
    }
    static void SetUpTestSuite() { CriarPrefixo(QStringLiteral("wineprefix")); }
    static void TearDownTestSuite() {
        if (Prefixo.isEmpty()) return;
        Executa(QStringLiteral("wineserver"), {"-k"});
        Executa(QStringLiteral("wineserver"), {"-w"}, nullptr, 20000);
        // A prefix takes some 700 MB: it stays on disk only for a failed test
        // to be looked into.
        if (::testing::UnitTest::GetInstance()->Passed()) QDir(Prefixo).removeRecursively();
        Prefixo.clear();
    }
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        if (Prefixo.isEmpty())
            GTEST_SKIP() << "needs wine and the Windows build (scripts/build-windows) in " << PastaWindows().toStdString();
        Programa = PastaWindows() + QStringLiteral("/rankvendedores/rankvendedores.exe");
        TempBrix = Prefixo + QStringLiteral("/drive_c/TempBrix");
        QDir(TempBrix).removeRecursively();
    }
    void TearDown() override {
        for (QProcess* p : FProcessos) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        FProcessos.clear();
        // Ending the wine command does not end the Windows process: the
        // prefix's server ends every one of them.
        Executa(QStringLiteral("wineserver"), {"-k"});
        Executa(QStringLiteral("wineserver"), {"-w"}, nullptr, 20000);
    }
    QProcess* Iniciar(const QString& exe, const QStringList& argumentos = {}) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral("wine"), QStringList{exe} + argumentos);
        FProcessos << p;
        return p;
    }
    void EscreverIni(const QByteArray& bytes) {
        QDir().mkpath(TempBrix);
        QFile f(TempBrix + QStringLiteral("/ConfigGadGet.Ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static inline QString Prefixo;
    QString Programa, TempBrix;
    QList<QProcess*> FProcessos;
};

}  // namespace programawine
