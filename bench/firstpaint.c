/* firstpaint: starts a program and times it from exec to its first painted
 * top-level window, as the X server sees it: a damage object is put on
 * every top-level window the moment it is created, so the first drawing
 * into it after it is mapped is seen however fast it comes.
 *
 *   firstpaint [--timeout SECONDS] [--pty COLUMNSxROWS] [--follow] -- PROGRAM [ARG...]
 *
 * Prints one line when the window is painted, then stays until the
 * program ends (kill the program, not this):
 *
 *   pid=1234 window=0x600007 startup_ms=79.31 cpu_ms=61.20
 *
 * With --follow it goes on printing one line for every later painting of
 * that window (for a terminal program: every later output), with the time
 * of CLOCK_MONOTONIC in milliseconds, so that a caller on the same clock
 * can time how soon a change is on screen:
 *
 *   paint_ms=123456.789
 *
 * cpu_ms is the main thread's time on a processor until then: the part of
 * the start-up that was work rather than waiting.
 * Windows of the window manager (its frames) and override-redirect windows
 * (menus, tooltips) do not count. With --pty the program runs on a pseudo
 * terminal instead (for terminal programs such as alsamixer): start-up is
 * the time of the last byte of its first burst of output, the burst ending
 * after 100 ms without output. The exit code is 0 once the line is
 * printed, 2 on a timeout (the program is then killed), 1 on other errors.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_WINDOWS 256
#define BURST_QUIET_MS 100.0

static int follow = 0;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void usage(void)
{
    fprintf(stderr, "usage: firstpaint [--timeout SECONDS] [--pty COLUMNSxROWS] [--follow] -- PROGRAM [ARG...]\n");
    exit(1);
}

static void report_paint(double at)
{
    printf("paint_ms=%.3f\n", at);
    fflush(stdout);
}

/* Waits for the program to end, so that a pseudo terminal stays open and the
 * caller can find the program by its pid for as long as it runs. */
static int stay_until_exit(pid_t pid, int pty)
{
    for (;;) {
        int status;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || ended < 0)
            return 0;
        char buffer[4096];
        struct pollfd p = {pty, POLLIN, 0};
        if (poll(&p, pty >= 0 ? 1 : 0, 200) > 0) {
            if (read(pty, buffer, sizeof buffer) <= 0)
                pty = -1;
            else if (follow)
                report_paint(now_ms());
        }
    }
}

/* On-CPU time of the program's main thread so far, from the scheduler's
 * statistics (nanoseconds); -1 where the kernel keeps none. */
static double main_thread_cpu_ms(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/schedstat", (long)pid);
    FILE* file = fopen(path, "r");
    unsigned long long ns = 0;
    const int got = file ? fscanf(file, "%llu", &ns) : 0;
    if (file)
        fclose(file);
    return got == 1 ? ns / 1e6 : -1;
}

static void report(pid_t pid, unsigned long window, double start, double painted)
{
    printf("pid=%ld window=0x%lx startup_ms=%.2f cpu_ms=%.2f\n", (long)pid, window, painted - start,
           main_thread_cpu_ms(pid));
    fflush(stdout);
}

static int time_pty(char** argv, double timeout_ms, int columns, int rows)
{
    struct winsize size = {(unsigned short)rows, (unsigned short)columns, 0, 0};
    int pty = -1;
    const double start = now_ms();
    const pid_t pid = forkpty(&pty, NULL, NULL, &size);
    if (pid < 0) {
        perror("forkpty");
        return 1;
    }
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        execvp(argv[0], argv);
        _exit(127);
    }
    double last = -1;
    for (;;) {
        const double t = now_ms();
        if (last < 0 && t - start > timeout_ms)
            break;
        const double wait = last < 0 ? 50 : BURST_QUIET_MS - (t - last);
        if (last >= 0 && wait <= 0) {
            report(pid, 0, start, last);
            return stay_until_exit(pid, pty);
        }
        struct pollfd p = {pty, POLLIN, 0};
        if (poll(&p, 1, (int)wait + 1) > 0) {
            char buffer[4096];
            if (read(pty, buffer, sizeof buffer) <= 0)
                break;
            last = now_ms();
        }
    }
    fprintf(stderr, "firstpaint: no output from %s\n", argv[0]);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 2;
}

/* The X client that created a window: resource ids carry their client's
 * base in the bits above the server's resource mask. */
static unsigned long client_of(unsigned long id)
{
    return id & ~0x1FFFFFUL;
}

/* The window manager's client, from the check window it publishes; 0 when
 * there is no window manager. */
static unsigned long window_manager_client(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    unsigned long client = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        client = client_of(*(unsigned long*)data);
    if (data)
        XFree(data);
    return client;
}

static int ignore_errors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;  /* a window may be gone before its damage object is made */
}

/* Every later painting of the window: the damage is taken away after each
 * report, so that the next drawing reports again. */
static int follow_window(Display* display, Damage damage, pid_t pid, int damage_event)
{
    XDamageSubtract(display, damage, None, None);
    XFlush(display);
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damage_event + XDamageNotify && ((XDamageNotifyEvent*)&event)->damage == damage) {
                report_paint(now_ms());
                XDamageSubtract(display, damage, None, None);
                XFlush(display);
            }
        }
        int status;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || ended < 0)
            return 0;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 200);
    }
}

static int time_window(char** argv, double timeout_ms)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "firstpaint: cannot open the display\n");
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "firstpaint: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(display);
    const unsigned long manager = window_manager_client(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[0], argv);
        _exit(127);
    }

    int watched = 0;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                const XCreateWindowEvent* created = &event.xcreatewindow;
                if (created->override_redirect || client_of(created->window) == manager || watched == MAX_WINDOWS)
                    continue;
                ++watched;
                XDamageCreate(display, created->window, XDamageReportNonEmpty);
            } else if (event.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
                const double painted = now_ms();
                report(pid, damage->drawable, start, painted);
                if (follow)
                    return follow_window(display, damage->damage, pid, damage_event);
                XCloseDisplay(display);
                return stay_until_exit(pid, -1);
            }
        }
        if (now_ms() - start > timeout_ms)
            break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "firstpaint: %s ended before it painted a window\n", argv[0]);
            return 1;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    fprintf(stderr, "firstpaint: %s painted no window in time\n", argv[0]);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 2;
}

int main(int argc, char** argv)
{
    double timeout_ms = 20000;
    int columns = 0, rows = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout_ms = atof(argv[++i]) * 1e3;
        else if (strcmp(argv[i], "--follow") == 0)
            follow = 1;
        else if (strcmp(argv[i], "--pty") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%dx%d", &columns, &rows) != 2 || columns <= 0 || rows <= 0)
                usage();
        } else
            usage();
    }
    if (i + 1 >= argc)
        usage();
    char** program = argv + i + 1;
    return columns > 0 ? time_pty(program, timeout_ms, columns, rows) : time_window(program, timeout_ms);
}
