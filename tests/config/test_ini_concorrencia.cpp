// The INI writer shares its file with other programs: a second process that
// rewrites the file in place or replaces it while the gadget saves in a loop,
// saves killed at random moments, and the leftovers of earlier runs.
#include "config/IniFile.h"

#include "tests/config/UtilConfig.h"

#include <QDir>

#include <cerrno>
#include <csignal>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace utilcfg;

namespace {

const QString kSecao = QStringLiteral("GadGetABCVendedores");

// What the other programs wrote: comments, the database section, a section of
// another program with its counter, CRLF line ends.
std::string Inicial(long contador) {
    return "; Painel de Controle\r\n"
           "[Configuracoes]\r\n"
           "Servidor=srv\r\n"
           "Senha=segredo\r\n"
           "\r\n"
           "[Outro]\r\n"
           "Contador=" +
           std::to_string(contador) +
           "\r\n"
           "; fim do outro\r\n";
}

QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Starts the helper program; `pronto`, when not -1, becomes its descriptor 3.
pid_t Lancar(const std::vector<std::string>& args, int pronto = -1) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    if (pronto >= 0)
        posix_spawn_file_actions_adddup2(&acoes, pronto, 3);
    std::vector<char*> argv;
    std::string programa = ESCRITOR_INI;
    argv.push_back(programa.data());
    std::vector<std::string> copia = args;
    for (std::string& a : copia)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int erro = ::posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    EXPECT_EQ(erro, 0) << programa;
    return erro == 0 ? pid : -1;
}

int Esperar(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// ------------------------------------------------------------------ a second writer

// The other program rewrites the file 300 times, adding one to its counter
// each time, while this process saves its section as often as it can. No save
// may act on a half-written file (the other program's section would vanish:
// it stops with status 3) or write back a counter it did not read (the final
// counter would be below 300).
class OutroEscritor : public ::testing::TestWithParam<const char*> {};

TEST_P(OutroEscritor, NenhumByteNemAtualizacaoDoOutroSePerde) {
    constexpr long kEscritas = 300;
    const QString pasta = PastaNova("ini-outro");
    const QString caminho = pasta + "/ConfigGadGet.Ini";
    Escrever(caminho, Inicial(0));

    const pid_t pid = Lancar({GetParam(), Nome(caminho), std::to_string(kEscritas)});
    ASSERT_GT(pid, 0);
    int salvos = 0, recusados = 0, status = 0;
    bool terminou = false;
    for (int i = 0; i < 5000 && !terminou; ++i) {
        try {
            GravarStringsIni(caminho, kSecao, {{"PosX", QString::number(i)}, {"PosY", "7"}});
            ++salvos;
        } catch (const std::runtime_error&) {
            ++recusados; // the file kept changing: refused, nothing written
        }
        terminou = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!terminou)
        status = Esperar(pid);
    RecordProperty("salvos", salvos);
    RecordProperty("recusados", recusados);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " (3: the other program's section was wiped)";

    GravarStringsIni(caminho, kSecao, {{"PosX", "fim"}, {"PosY", "7"}});
    EXPECT_EQ(Ler(caminho),
              Inicial(kEscritas) + "[GadGetABCVendedores]\r\nPosX=fim\r\nPosY=7\r\n");
    EXPECT_EQ(Entradas(pasta), QStringList{"ConfigGadGet.Ini"});
}

INSTANTIATE_TEST_SUITE_P(Modos, OutroEscritor, ::testing::Values("no-lugar", "troca"),
                         [](const auto& info) {
                             return std::string(info.param) == "troca" ? "TrocaAtomica"
                                                                       : "NoLugar";
                         });

// ------------------------------------------------------------------ killed saves

// A gadget killed at random moments of its saves: the file is always a whole
// version, and once the next run has read it nothing but the file is left in
// the folder (no copy of the file, password included, lying beside it).
TEST(SalvarInterrompido, SigkillNaoDeixaArquivoAoLado) {
    constexpr int kMortes = 100;
    const QString pasta = PastaNova("ini-kill");
    const QString caminho = pasta + "/ConfigGadGet.Ini";
    Escrever(caminho, Inicial(0));
    const std::regex secao(
        "\\[GadGetABCVendedores\\]\r\nSempreVisivel=0\r\nTransparencia=100\r\n"
        "PosX=\\d+\r\nPosY=\\d+\r\nIniWindows=1\r\n");

    const unsigned semente = std::random_device{}();
    RecordProperty("semente", static_cast<int>(semente));
    std::mt19937 aleatorio(semente);
    int restos = 0;
    for (int k = 0; k < kMortes; ++k) {
        int canal[2];
        ASSERT_EQ(::pipe2(canal, O_CLOEXEC), 0);
        const pid_t pid = Lancar({"salvar", Nome(caminho), "1000000"}, canal[1]);
        ::close(canal[1]);
        ASSERT_GT(pid, 0);
        char c = 0;
        const ssize_t lidos = ::read(canal[0], &c, 1); // the first save is done
        ::close(canal[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(aleatorio));
        ::kill(pid, SIGKILL);
        const int status = Esperar(pid);
        ASSERT_EQ(lidos, 1) << "the saver ended early, status " << status;

        const std::string conteudo = Ler(caminho);
        const std::string inicio = Inicial(0);
        ASSERT_EQ(conteudo.substr(0, inicio.size()), inicio) << "after kill " << k;
        ASSERT_TRUE(std::regex_match(conteudo.substr(inicio.size()), secao))
            << "after kill " << k << ":\n"
            << conteudo;
        restos += static_cast<int>(Entradas(pasta).size()) - 1;
    }
    RecordProperty("restos_antes_da_limpeza", restos);

    // The next run's first read removes what the killed ones left.
    EXPECT_FALSE(LerStringIni(caminho, kSecao, "PosX").isEmpty());
    EXPECT_EQ(Entradas(pasta), QStringList{"ConfigGadGet.Ini"});
}

// ------------------------------------------------------------------ leftovers

// The first read of a run removes this program's leftovers beside the file,
// and nothing else: only its own naming, only this user's files, only those of
// a process that has ended or more than a minute old.
TEST(RestosTemporarios, PrimeiraLeituraRemoveSoOsDoProgramaSemDono) {
    const QString pasta = PastaNova("ini-restos");
    Escrever(pasta + "/t.ini", "[S]\nK=1\n");

    const pid_t morto = ::fork(); // a process that has ended
    if (morto == 0)
        ::_exit(0);
    ASSERT_GT(morto, 0);
    Esperar(morto);
    const std::string m = std::to_string(morto);

    struct Caso {
        std::string nome;
        long idadeSeg; // modification time this long ago
        bool deOutroUsuario;
        bool fica;
    };
    std::vector<Caso> casos = {
        {".t.ini.tmp-" + m + "-aB3dE9", 0, false, false}, // its process has ended
        {".t.ini.tmp-1-aB3dE9", 0, false, true},          // its process runs: a save in progress
        {".t.ini.tmp-1-zZ9yY8", 3600, false, false},      // runs, but an hour old
        {".t.ini.tmp-Qw3rTy", 3600, false, false},        // an earlier version's name, old
        {".t.ini.tmp-Qw3rTz", 0, false, true},            // an earlier version's name, new
        {".u.ini.tmp-" + m + "-aB3dE9", 3600, false, true}, // another file's
        {"t.ini.tmp-" + m + "-aB3dE9", 3600, false, true},  // not this naming
        {"t.ini.bak", 3600, false, true},
    };
    if (::geteuid() == 0)
        casos.push_back({".t.ini.tmp-" + m + "-cD4eF5", 3600, true, true}); // another user's

    QStringList ficam{"t.ini"};
    for (const Caso& c : casos) {
        const QString caminho = pasta + "/" + QString::fromStdString(c.nome);
        Escrever(caminho, "copia\n");
        if (c.idadeSeg > 0) {
            struct timespec tempos[2] = {{::time(nullptr) - c.idadeSeg, 0},
                                         {::time(nullptr) - c.idadeSeg, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, Nome(caminho).c_str(), tempos, 0), 0);
        }
        if (c.deOutroUsuario) {
            ASSERT_EQ(::chown(Nome(caminho).c_str(), 65534, 65534), 0);
        }
        if (c.fica)
            ficam << QString::fromStdString(c.nome);
    }
    ficam.sort();

    EXPECT_EQ(LerStringIni(pasta + "/t.ini", "S", "K"), "1");
    QStringList agora = Entradas(pasta);
    agora.sort();
    EXPECT_EQ(agora, ficam);
}

} // namespace
