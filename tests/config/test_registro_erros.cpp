// The error log: one line per error, with its cause; the causes of refused
// and failed INI writes.
#include "config/IniFile.h"
#include "config/RegistroErros.h"
#include "config/TrocaIni.h"

#include <cerrno>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each case formats one error for a fixed instant; the expected prefix is the ISO time with
// milliseconds and offset, then the program name with this process's id, then "erro: ".
TEST(LinhaRegistroErro, UmaLinhaComHoraProgramaTextoECausa) {
    // An offset of -3 * 3600 seconds is what renders as "-03:00", and 23 ms must show as ".023".
    const QDateTime quando(QDate(2026, 12, 13), QTime(8, 5, 1, 23), Qt::OffsetFromUTC, -3 * 3600);
    const QString inicio = QStringLiteral("2026-12-13T08:05:01.023-03:00 rankvendedores[%1]: erro: ").arg(::getpid());
    struct Caso {
        const char* nome;
        QString texto, causa, depois;
    };
    // The rows show the rules: an empty cause adds no "(causa: ...)", CRLF and LF both become " /
    // " with a trailing break dropped, and an empty text becomes "Erro desconhecido.".
    const Caso casos[] = {
        {"sem causa", "Falhou.", "", "Falhou."},
        {"com causa", "Não foi possível conectar ao banco de dados!", "banco \"/x/loja.fdb\": I/O error (código Firebird 335544344)",
         "Não foi possível conectar ao banco de dados! (causa: banco \"/x/loja.fdb\": I/O error (código Firebird 335544344))"},
        {"quebras viram barras", "Linha 1\r\nLinha 2\n", "a\nb", "Linha 1 / Linha 2 (causa: a / b)"},
        {"texto vazio", "", "c", "Erro desconhecido. (causa: c)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString linha = LinhaRegistroErro(quando, c.texto, c.causa);
        EXPECT_EQ(linha, inicio + c.depois);
        EXPECT_FALSE(linha.contains(u'\n'));
    }
}

TEST(RegistrarErro, EscreveAUmaLinhaNaSaidaDeErros) {
    // Captures standard error through googletest's internal capture so the written line can be
    // compared.
    testing::internal::CaptureStderr();
    RegistrarErro(QStringLiteral("Texto\ncom quebra"), QStringLiteral("arquivo \"/a/b.ini\""));
    const QString saida = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(saida.endsWith(QStringLiteral(": erro: Texto / com quebra (causa: arquivo \"/a/b.ini\")\n"))) << saida.toStdString();
    // Only the final newline may remain, because the break inside the text became " / ".
    EXPECT_EQ(saida.count(u'\n'), 1);
}

// A refused save keeps the profile routines' text and tells the file and the
// reason in its cause.
TEST(RegistroErros, GravacaoRecusadaDizOArquivoEOMotivo) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    struct Caso {
        const char* nome;
        QString caminho, causa;
    };
    // Its parent folder is never created, so the write fails on the folder rather than on the
    // file.
    const QString semPasta = dir.path() + "/nao-existe/ConfigGadGet.Ini";
    const Caso casos[] = {
        // The folder is what failed, and the cause says so.
        {"pasta inexistente", semPasta,
         QStringLiteral("pasta \"%1/nao-existe\" do arquivo \"%2\": %3")
             .arg(dir.path(), semPasta, MotivoDoSistema(ENOENT))},
        {"uma pasta no lugar do arquivo", dir.path() + "/pasta",
         QStringLiteral("arquivo \"%1/pasta\": ").arg(dir.path()) + QString::fromUtf8("não é um arquivo comum")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            // The write must be refused whatever the lambda returns; reaching the next line fails
            // the case.
            TrocarConteudoIni(c.caminho, [](const QByteArray& b) { return b + "[S]\nK=V\n"; });
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            // what() keeps the generic message; the file and the reason are only in the cause.
            EXPECT_EQ(QString::fromUtf8(e.what()), "Unable to write to " + c.caminho);
            EXPECT_EQ(CausaDoErro(e), c.causa);
        }
    }
}

}  // namespace
