/*
 * On Linux the client library is linked directly. The process's threads are counted as the entries
 * of /proc/self/task, skipping dot names, and the count is -1 when that folder cannot be opened.
 */
#include "db/ClienteFirebird.h"

#include <firebird/Interface.h>

#include <dirent.h>

namespace fb {

Firebird::IMaster* CarregarMestreFirebird() { return Firebird::fb_get_master_interface(); }

int ContaThreadsDoProcesso() {
    DIR* pasta = opendir("/proc/self/task");
    if (!pasta) return -1;
    int n = 0;
    while (const dirent* e = readdir(pasta))
        if (e->d_name[0] != '.') ++n;
    closedir(pasta);
    return n;
}

}  // namespace fb
