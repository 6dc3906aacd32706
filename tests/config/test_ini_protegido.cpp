// A settings file that cannot be replaced: written in place when only its
// folder is read-only (every other byte kept, another writer's change never
// undone, mode and inode kept), and refused with the reason (the file or the
// folder) when nothing can be written. Also file names that are not UTF-8.
//
// Permission bits do not bind root: as root these tests drop, for the test's
// own thread, the capabilities that override them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER), as a root without them is refused.
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/TrocaIni.h"
#include "config/Windows1252.h"

#include "support/SemPoderDeRoot.h"
#include "tests/config/UtilConfig.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace utilcfg;

namespace {

QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

mode_t Modo(const QString& caminho) {
    struct stat st {};
    EXPECT_EQ(::stat(Nome(caminho).c_str(), &st), 0);
    return st.st_mode & 07777;
}

// A folder that this thread may not write (mode 0555) around a file it may.
class PastaTrancada : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = PastaNova("ini-trancada");
        caminho = pasta + "/ConfigGadGet.Ini";
    }
    void TearDown() override { ::chmod(Nome(pasta).c_str(), 0755); }
    void Trancar() { ASSERT_EQ(::chmod(Nome(pasta).c_str(), 0555), 0); }

    QString pasta, caminho;
};

struct CasoNoLugar {
    const char* nome;
    std::string antes;
    const char* chave;
    const char* valor;
    std::string depois;
};

// Written in place, the file is what the atomic replacement would have made,
// byte for byte, in the same inode with the same mode; nothing new appears in
// the folder.
TEST_F(PastaTrancada, GravaNoLugarMantendoCadaByte) {
    const CasoNoLugar casos[] = {
        {"value grows, comments and CRLF kept", "; loja\r\n[G]\r\nPosX=1\r\nOutra=x\r\n\r\n[H]\r\nK=1\r\n",
         "PosX", "1234", "; loja\r\n[G]\r\nPosX=1234\r\nOutra=x\r\n\r\n[H]\r\nK=1\r\n"},
        {"value shrinks: the file is cut to its new size", "[G]\nPosX=123456789\n; fim\n", "PosX", "7",
         "[G]\nPosX=7\n; fim\n"},
        {"key added, no final line break", "[G]\nA=1", "PosY", "20", "[G]\nA=1\nPosY=20"},
        {"section added to a Windows-1252 file", "[C]\nNome=Jos\xE9\n", "PosX", "5",
         "[C]\nNome=Jos\xE9\n[G]\nPosX=5\n"},
    };
    for (const CasoNoLugar& c : casos) {
        SCOPED_TRACE(c.nome);
        ::chmod(Nome(pasta).c_str(), 0755);
        Escrever(caminho, c.antes);
        ASSERT_EQ(::chmod(Nome(caminho).c_str(), 0620), 0);
        const ino_t inode = Inode(caminho);
        Trancar();
        {
            SemPoderDeRoot semRoot;
            ASSERT_TRUE(semRoot.Valido());
            EXPECT_NO_THROW(GravarStringIni(caminho, "G", c.chave, c.valor));
        }
        EXPECT_EQ(Ler(caminho), c.depois);
        EXPECT_EQ(Inode(caminho), inode);
        EXPECT_EQ(Modo(caminho), 0620u);
        EXPECT_EQ(Entradas(pasta), QStringList{"ConfigGadGet.Ini"});
    }
}

// Another program changes the file between this write's read and its write:
// the write starts over from the other program's content, so both changes
// are in the file. The other program replaces the file atomically, or writes
// it in place through a descriptor it keeps open.
TEST_F(PastaTrancada, GravaNoLugarSemDesfazerOutroEscritor) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&, int fdAberto)> escrever;
    };
    const std::string outro = "[G]\nPosX=1\n[Outro]\nChave=do outro programa\n";
    const Caso casos[] = {
        {"replaced by a rename",
         [&](const QString& arq, int) {
             const QString temp = arq + ".novo";
             ::chmod(Nome(QFileInfo(arq).path()).c_str(), 0755);
             Escrever(temp, outro);
             ASSERT_EQ(::rename(Nome(temp).c_str(), Nome(arq).c_str()), 0);
             ::chmod(Nome(QFileInfo(arq).path()).c_str(), 0555);
         }},
        {"written in place by a program that keeps it open",
         [&](const QString&, int fd) {
             ASSERT_EQ(::pwrite(fd, outro.data(), outro.size(), 0), ssize_t(outro.size()));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ::chmod(Nome(pasta).c_str(), 0755);
        Escrever(caminho, "[G]\nPosX=1\n");
        Trancar();
        // The other program has the file open all along (which also keeps
        // this program from taking a lease, the case without one).
        const int fd = ::open(Nome(caminho).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int chamadas = 0;
        {
            SemPoderDeRoot semRoot;
            ASSERT_TRUE(semRoot.Valido());
            TrocarConteudoIni(caminho, [&](const QByteArray& atual) {
                if (chamadas++ == 0) {
                    // Between the read and the write, with the other
                    // program's rights.
                    semRoot.Restaurar();
                    c.escrever(caminho, fd);
                }
                TArquivoIni ini(atual);
                ini.DefinirString("G", "PosY", "20");
                return ini.Bytes();
            });
        }
        ::close(fd);
        EXPECT_GE(chamadas, 2);
        EXPECT_EQ(Ler(caminho), "[G]\nPosX=1\nPosY=20\n[Outro]\nChave=do outro programa\n");
        EXPECT_EQ(Entradas(pasta), QStringList{"ConfigGadGet.Ini"});
    }
}

// Nothing can be written: refused with the profile routines' text, a reason
// for the user that names what refused, and the cause for the log; the file
// and the folder stay as they were.
TEST_F(PastaTrancada, RecusaDizSeFoiOArquivoOuAPasta) {
    struct Caso {
        const char* nome;
        bool arquivoExiste;
        mode_t modoArquivo;
        bool trancar;
        QString motivo;  // %1 the file, %2 the folder
        QString causa;
    };
    const Caso casos[] = {
        {"read-only file, writable folder", true, 0444, false, "o arquivo \"%1\" é somente leitura",
         "arquivo \"%1\": somente leitura (Permission denied)"},
        {"read-only file, read-only folder", true, 0444, true, "o arquivo \"%1\" é somente leitura",
         "arquivo \"%1\": somente leitura (Permission denied)"},
        {"no file, read-only folder", false, 0, true, "a pasta \"%2\" não permite gravação",
         "pasta \"%2\" do arquivo \"%1\": Permission denied"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ::chmod(Nome(pasta).c_str(), 0755);
        ::unlink(Nome(caminho).c_str());
        const std::string conteudo = "[G]\nPosX=1\n";
        if (c.arquivoExiste) {
            Escrever(caminho, conteudo);
            ASSERT_EQ(::chmod(Nome(caminho).c_str(), c.modoArquivo), 0);
        }
        if (c.trancar) Trancar();
        SemPoderDeRoot semRoot;
        ASSERT_TRUE(semRoot.Valido());
        try {
            GravarStringIni(caminho, "G", "PosX", "2");
            ADD_FAILURE() << "not refused";
        } catch (const TErroGravacaoIni& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + Nome(caminho));
            const auto preencher = [&](QString t) {
                return t.replace("%1", caminho).replace("%2", pasta);
            };
            EXPECT_EQ(e.Motivo(), preencher(c.motivo));
            EXPECT_EQ(e.Causa(), preencher(c.causa));
        }
        semRoot.Restaurar();
        if (c.arquivoExiste) {
            EXPECT_EQ(Ler(caminho), conteudo);
        }
        EXPECT_EQ(Entradas(pasta), c.arquivoExiste ? QStringList{"ConfigGadGet.Ini"} : QStringList{});
    }
}

// File names are bytes: each round-trips through text exactly, valid UTF-8
// reads as itself, and the INI file in a folder named in Latin-1 is read and
// written (replaced and in place) under its own name.
TEST(NomeDeArquivoNaoUtf8, CadaByteVoltaComoEra) {
    const QByteArray nomes[] = {
        "/tmp/loja/ConfigGadGet.Ini", "/tmp/Jos\xC3\xA9", "/tmp/Jos\xE9", "/tmp/\xC3", "/tmp/\xED\xA0\x80",
        "/tmp/\xC0\x80", "/tmp/\xF4\x90\x80\x80", "/tmp/\xF0\x9F\x98\x80\xFF", "\x80\xBF\xFE",
    };
    for (const QByteArray& n : nomes) {
        SCOPED_TRACE(n.toHex().toStdString());
        EXPECT_EQ(NomeNativo(NomeDeArquivo(n)), n);
        EXPECT_EQ(NomeDeArquivo(n).isValidUtf16(), Utf8Valido(n));
        if (Utf8Valido(n)) {
            EXPECT_EQ(NomeDeArquivo(n), QString::fromUtf8(n));
        }
    }
    EXPECT_EQ(NomeLegivel(NomeDeArquivo("/tmp/Jos\xE9")), QString::fromUtf8("/tmp/Jos\xEF\xBF\xBD"));

    const QByteArray base = QFile::encodeName(PastaNova("ini-latin1"));
    const QByteArray pastaNativa = base + "/Loja Jos\xE9";
    ASSERT_EQ(::mkdir(pastaNativa.constData(), 0755), 0);
    const QString arquivo = NomeDeArquivo(pastaNativa + "/ConfigGadGet.Ini");
    const QByteArray nativo = pastaNativa + "/ConfigGadGet.Ini";
    {
        const int fd = ::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "[G]\nPosX=1\n", 11), 11);
        ::close(fd);
    }
    EXPECT_TRUE(ArquivoExiste(arquivo));
    EXPECT_EQ(LerStringIni(arquivo, "G", "PosX"), "1");
    GravarStringIni(arquivo, "G", "PosX", "2");  // replaced
    EXPECT_EQ(LerStringIni(arquivo, "G", "PosX"), "2");
    ASSERT_EQ(::chmod(pastaNativa.constData(), 0555), 0);
    {
        SemPoderDeRoot semRoot;
        ASSERT_TRUE(semRoot.Valido());
        GravarStringIni(arquivo, "G", "PosX", "3");  // in place
    }
    ::chmod(pastaNativa.constData(), 0755);
    EXPECT_EQ(LerStringIni(arquivo, "G", "PosX"), "3");
    // Nothing was made under a lossy twin of the name.
    int entradas = 0;
    if (DIR* d = ::opendir(base.constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++entradas;
        ::closedir(d);
    }
    EXPECT_EQ(entradas, 1);
}

}  // namespace
