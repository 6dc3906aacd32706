#pragma once
// Permission bits do not bind root. While a SemPoderDeRoot lives, the calling
// thread (as root) has no CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH or CAP_FOWNER
// in its effective set, so modes bind it as they bind any user; the permitted
// set keeps them, and the destructor (or Restaurar) gives them back. For any
// other user it does nothing. Other threads are not affected.
#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, permission bits bind this thread even as root.
class SemPoderDeRoot {
public:
    SemPoderDeRoot() {
        if (::geteuid() != 0) return;
        if (!Ler(FAntes)) return;
        __user_cap_data_struct novo[2];
        std::memcpy(novo, FAntes, sizeof novo);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            novo[cap / 32].effective &= ~(1u << (cap % 32));
        FAtivo = Definir(novo);
    }
    ~SemPoderDeRoot() { Restaurar(); }
    void Restaurar() {
        if (FAtivo) Definir(FAntes);
        FAtivo = false;
    }
    // Root without the capabilities; false when they could not be dropped.
    bool Valido() const { return ::geteuid() != 0 || FAtivo; }

private:
    static bool Ler(__user_cap_data_struct* dados) {
        __user_cap_header_struct cab{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &cab, dados) == 0;
    }
    static bool Definir(__user_cap_data_struct* dados) {
        __user_cap_header_struct cab{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &cab, dados) == 0;
    }
    __user_cap_data_struct FAntes[2]{};
    bool FAtivo = false;
};
