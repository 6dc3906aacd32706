// Watches the gadget's host window from outside, as another X client.
//
//   bench-xwatch start SECONDS -- PROGRAM [ARGS...]
//     Starts PROGRAM and polls, every 4 ms, what the screen shows inside the
//     host window's bounding shape (the frame's rectangle: the only part of the
//     full-screen window that is drawn). Once the picture has not changed for
//     1.5 s (or SECONDS have passed) it ends PROGRAM and prints
//       first_ms=<start to the first picture of the frame>
//       filled_ms=<start to the last change: the filled gadget>
//       changes=<distinct pictures seen>  maxrss_kb=<peak RSS of PROGRAM>
//     The frame is found through the window's _NET_WM_PID.
//
//   bench-xwatch where PID
//     Prints the frame's rectangle on the screen: x y w h.
//
//   bench-xwatch moves PID SECONDS
//     Counts the changes of the host window's shape (one per move of the
//     frame) for SECONDS and prints moves=, first/last change times and the
//     frame's rectangle at the end.
//
//   bench-xwatch press PID X Y SECONDS
//     Moves the pointer to screen point X,Y, leaves it still for 300 ms, then
//     presses and releases button 1 there through the X server (the XTEST
//     extension, as a real pointer would) and prints
//       answer_ms=<from the press to the first change of the host window's
//       shape: the view the click showed>
//     or answer_ms=-1 when nothing changed within SECONDS. The events are
//     sent from this process, so the time is the X server's and the
//     program's, with no helper process to start.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

double Ms(Relogio::time_point a, Relogio::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

long PidDaJanela(Display* d, Window w) {
    static Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* dados = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &tipo, &formato, &n, &resto, &dados) ==
            Success &&
        dados) {
        if (n == 1 && formato == 32) pid = *reinterpret_cast<long*>(dados);
        XFree(dados);
    }
    return pid;
}

// The window of process `pid` that carries a shape (the host form), searched
// two levels down from the root (the window manager may reparent it).
Window JanelaDo(Display* d, long pid) {
    std::vector<Window> fila{DefaultRootWindow(d)};
    for (int nivel = 0; nivel < 3; ++nivel) {
        std::vector<Window> proxima;
        for (Window w : fila) {
            Window raiz, pai, *filhos = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(d, w, &raiz, &pai, &filhos, &n)) continue;
            for (unsigned i = 0; i < n; ++i) {
                if (PidDaJanela(d, filhos[i]) == pid) {
                    Window achada = filhos[i];
                    XFree(filhos);
                    return achada;
                }
                proxima.push_back(filhos[i]);
            }
            if (filhos) XFree(filhos);
        }
        fila.swap(proxima);
    }
    return 0;
}

struct Retangulo {
    int x = 0, y = 0, w = 0, h = 0;
};

// The bounding box of the window's bounding shape, on the screen; w = 0 when the
// window is unmapped, has no shape or only the one-pixel placeholder.
Retangulo Quadro(Display* d, Window w) {
    Retangulo r;
    XWindowAttributes at;
    if (!w || !XGetWindowAttributes(d, w, &at) || at.map_state != IsViewable) return r;
    int n = 0, ordem = 0;
    XRectangle* rs = XShapeGetRectangles(d, w, ShapeBounding, &n, &ordem);
    if (!rs) return r;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (int i = 0; i < n; ++i) {
        x0 = std::min<int>(x0, rs[i].x);
        y0 = std::min<int>(y0, rs[i].y);
        x1 = std::max<int>(x1, rs[i].x + rs[i].width);
        y1 = std::max<int>(y1, rs[i].y + rs[i].height);
    }
    XFree(rs);
    if (n == 0 || x1 - x0 <= 1 || y1 - y0 <= 1) return r;
    Window filho;
    int rx, ry;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x0, y0, &rx, &ry, &filho);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    // Only the part on the screen can be read.
    int ax = std::max(rx, 0), ay = std::max(ry, 0);
    int bx = std::min(rx + (x1 - x0), sw), by = std::min(ry + (y1 - y0), sh);
    if (bx <= ax || by <= ay) return r;
    r = {ax, ay, bx - ax, by - ay};
    return r;
}

uint64_t Resumo(Display* d, const Retangulo& r) {
    XImage* img = XGetImage(d, DefaultRootWindow(d), r.x, r.y, r.w, r.h, AllPlanes, ZPixmap);
    if (!img) return 0;
    uint64_t h = 1469598103934665603ull ^ (uint64_t(r.x) << 32 ^ r.y);
    const size_t bytes = size_t(img->bytes_per_line) * img->height;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ uint8_t(img->data[i])) * 1099511628211ull;
    XDestroyImage(img);
    return h;
}

int Ignora(Display*, XErrorEvent*) { return 0; }

int Start(Display* d, double segundos, char** programa) {
    const auto t0 = Relogio::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(programa[0], programa);
        std::perror("exec");
        _exit(127);
    }
    Window w = 0;
    uint64_t ultimo = 0;
    int mudancas = 0;
    double primeiro = -1, cheio = -1;
    auto ultimaMudanca = t0;
    int status = 0;
    bool terminou = false;
    const char* still = std::getenv("BENCH_STILL_MS");
    const double parado = still && std::atof(still) > 0 ? std::atof(still) : 1500;
    for (;;) {
        const auto agora = Relogio::now();
        if (waitpid(pid, &status, WNOHANG) == pid) {
            terminou = true;
            break;
        }
        if (Ms(t0, agora) > segundos * 1000) break;
        if (cheio >= 0 && Ms(ultimaMudanca, agora) > parado) break;
        if (!w) w = JanelaDo(d, pid);
        if (w) {
            const Retangulo r = Quadro(d, w);
            if (r.w > 0) {
                const uint64_t h = Resumo(d, r);
                if (h != ultimo) {
                    ultimo = h;
                    ++mudancas;
                    const auto t = Relogio::now();
                    if (primeiro < 0) primeiro = Ms(t0, t);
                    cheio = Ms(t0, t);
                    ultimaMudanca = t;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    struct rusage uso {};
    if (!terminou) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    getrusage(RUSAGE_CHILDREN, &uso);
    std::printf("first_ms=%.1f filled_ms=%.1f changes=%d maxrss_kb=%ld%s\n", primeiro, cheio, mudancas,
                uso.ru_maxrss, terminou ? " exited_early=1" : "");
    return cheio >= 0 && !terminou ? 0 : 1;
}

int Onde(Display* d, long pid) {
    const Window w = JanelaDo(d, pid);
    const Retangulo r = Quadro(d, w);
    if (r.w == 0) return 1;
    std::printf("%d %d %d %d\n", r.x, r.y, r.w, r.h);
    return 0;
}

int Movimentos(Display* d, long pid, double segundos) {
    const Window w = JanelaDo(d, pid);
    if (!w) return 1;
    XShapeSelectInput(d, w, ShapeNotifyMask);
    int base = 0, erroBase = 0;
    XShapeQueryExtension(d, &base, &erroBase);
    XSync(d, False);
    const auto t0 = Relogio::now();
    int moves = 0;
    double primeiro = -1, ultimo = -1;
    while (Ms(t0, Relogio::now()) < segundos * 1000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == base + ShapeNotify) {
                const double t = Ms(t0, Relogio::now());
                ++moves;
                if (primeiro < 0) primeiro = t;
                ultimo = t;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Retangulo r = Quadro(d, w);
    std::printf("moves=%d first_ms=%.1f last_ms=%.1f frame=%d,%d,%dx%d\n", moves, primeiro, ultimo, r.x, r.y, r.w,
                r.h);
    return 0;
}

int Clique(Display* d, long pid, int x, int y, double segundos) {
    const Window w = JanelaDo(d, pid);
    if (!w) return 1;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XShapeSelectInput(d, w, ShapeNotifyMask);
    int base = 0, erroBase = 0;
    XShapeQueryExtension(d, &base, &erroBase);
    XSync(d, False);
    while (XPending(d)) {  // what came before the click does not count
        XEvent e;
        XNextEvent(d, &e);
    }
    const auto t0 = Relogio::now();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    double resposta = -1;
    while (resposta < 0 && Ms(t0, Relogio::now()) < segundos * 1000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == base + ShapeNotify && resposta < 0) resposta = Ms(t0, Relogio::now());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::printf("answer_ms=%.1f\n", resposta);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bench-xwatch: no display\n");
        return 2;
    }
    XSetErrorHandler(Ignora);  // windows come and go while we look
    int ev, er;
    if (!XShapeQueryExtension(d, &ev, &er)) {
        std::fprintf(stderr, "bench-xwatch: no SHAPE extension\n");
        return 2;
    }
    int maior, menor;
    if (argc >= 2 && !std::strcmp(argv[1], "press") && !XTestQueryExtension(d, &ev, &er, &maior, &menor)) {
        std::fprintf(stderr, "bench-xwatch: no XTEST extension\n");
        return 2;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "start") && !std::strcmp(argv[3], "--"))
        return Start(d, std::atof(argv[2]), argv + 4);
    if (argc == 3 && !std::strcmp(argv[1], "where")) return Onde(d, std::atol(argv[2]));
    if (argc == 4 && !std::strcmp(argv[1], "moves")) return Movimentos(d, std::atol(argv[2]), std::atof(argv[3]));
    if (argc == 6 && !std::strcmp(argv[1], "press"))
        return Clique(d, std::atol(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
    std::fprintf(stderr,
                 "usage: bench-xwatch start SECONDS -- PROGRAM [ARGS...]\n"
                 "       bench-xwatch where PID\n"
                 "       bench-xwatch moves PID SECONDS\n"
                 "       bench-xwatch press PID X Y SECONDS\n");
    return 2;
}
