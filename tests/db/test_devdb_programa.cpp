// The retail-devdb program: its command line and exit codes.
#include "support/TestPaths.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Each case runs the built program with its arguments and checks the exit code: 2 for bad or
// missing arguments, 0 for help or a full run, 1 when the target folder does not exist.
TEST(ProgramaGerador, CodigosDeSaida) {
    const QString programa = testpaths::binary("retail-devdb");
    if (!QFile::exists(programa)) GTEST_SKIP() << "retail-devdb not built";
    const QString dir = testpaths::freshDir("devdb-args");
    struct Caso {
        QStringList args;
        int codigo;
    };
    const Caso casos[] = {
        {{}, 2},
        {{dir + "/x.fdb", "--orders"}, 2},
        {{dir + "/x.fdb", "--orders", "muitos"}, 2},
        {{dir + "/x.fdb", "--orders", "-5"}, 2},
        {{dir + "/x.fdb", "--cor", "azul"}, 2},
        {{"--help"}, 0},
        {{"/pasta/que/nao/existe/x.fdb", "--orders", "1"}, 1},
        {{dir + "/x.fdb", "--orders", "3", "--seed", "9", "--ini", dir + "/x.ini"}, 0},
    };
    for (const auto& c : casos) {
        QProcess p;
        p.start(programa, c.args);
        // A run that takes longer than 60 seconds aborts the whole test.
        ASSERT_TRUE(p.waitForFinished(60000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), c.codigo) << c.args.join(' ').toStdString() << "\n" << p.readAllStandardError().toStdString();
    }
    // Only the last case passes --ini, so the file shows the successful run wrote it.
    EXPECT_TRUE(QFile::exists(dir + "/x.ini"));
}

}  // namespace
