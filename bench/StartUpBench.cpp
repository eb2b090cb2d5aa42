// Start-up of the real program at a large site (100,000 employees, a LOG.TXT of
// 1,000,000 lines) beside the demo, each started in turn (A B A B ...) in a program
// directory of its own on a virtual display without a window manager. Time: from
// the start of the process to the map of the window titled as the main window, seen
// by a client of the same display; memory: the process's peak resident size then;
// beside them the processor time of each start. Goals: x_demo <= 2, and a peak of
// at most 150 MB.

#include "BenchFloors.h"
#include "BenchProgram.h"

#include "settings/NamesFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr qint32 SiteEmployees = 100000;
constexpr int SiteLogLines = 1000000;
constexpr int SecondsToShow = 60;
const char* const MainWindowTitle = " ESD PROTECTION TEST LOG";

// The arguments and environment of a child, made before the fork.
struct Command {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string directory;
};

pid_t Start(const Command& command, int keepOpen = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : command.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : command.environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ends with the benchmark, also when it stops on a fatal error.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepOpen)
                ::close(fd);
        if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0)
            ::_exit(127);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Ends the process; the processor seconds it used.
double Stop(pid_t pid)
{
    ::kill(pid, SIGKILL);
    rusage usage{};
    ::wait4(pid, nullptr, 0, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The environment with the given variables set anew and QT_QPA_PLATFORM taken out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set)
{
    std::vector<std::string> environment = set;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = name == "QT_QPA_PLATFORM";
        for (const std::string& s : set)
            replaced = replaced || s.compare(0, name.size() + 1, name + '=') == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    return environment;
}

// Xvfb on a display number it picks itself, and this process as a client that hears
// every window of the screen being mapped.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            qFatal("the benchmark cannot make a pipe");
        server_ =
            Start({{"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   EnvironmentWith({}),
                   {}},
                  pipe[1]);
        ::close(pipe[1]);
        std::string number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        name_ = ":" + number;
        display_ = number.empty() ? nullptr : XOpenDisplay(name_.c_str());
        if (!display_)
            qFatal("the benchmark cannot start Xvfb");
        // A window may be gone by the time its title is asked for: such errors are no concern here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~VirtualDisplay()
    {
        XCloseDisplay(display_);
        Stop(server_);
    }
    const std::string& name() const { return name_; }

    // Waits for the map of a window of that title while the process runs; false when
    // it ends first or after the time allowed.
    bool waitForWindow(const char* title, pid_t process)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SecondsToShow);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && titleOf(event.xmap.window) == title)
                    return true;
            }
            if (::waitpid(process, nullptr, WNOHANG) == process)
                return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&connection, 1, 20);
        }
        return false;
    }

private:
    std::string titleOf(Window window)
    {
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        for (const Atom property : {XInternAtom(display_, "_NET_WM_NAME", False), Atom(XA_WM_NAME)}) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, window, property, 0, 1024, False,
                                   property == XA_WM_NAME ? AnyPropertyType : utf8, &type, &format, &items, &after,
                                   &data)
                    == Success
                && data) {
                const std::string text(reinterpret_cast<const char*>(data), items);
                XFree(data);
                if (!text.empty())
                    return text;
            }
        }
        return {};
    }

    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// The peak resident size of a running process so far, in bytes.
double PeakBytesOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() * 1024;
    return 0;
}

struct Shown {
    double seconds = 0;
    double peakBytes = 0;
    double processorSeconds = 0; // of the start, up to the window shown
};

// The demo as a first start makes it, and a copy of it with the large site's files.
struct Sites {
    Sites()
    {
        Command make = command(demo.path());
        make.arguments.push_back("--demo-if-empty");
        const pid_t pid = Start(make);
        if (!display.waitForWindow(MainWindowTitle, pid))
            qFatal("the demo did not start");
        Stop(pid);
        for (const QString& name : QDir(demo.path()).entryList(QDir::Files))
            QFile::copy(demo.filePath(name), site.filePath(name));

        BenchProgram names;
        FillSiteEmployees(names.program, SiteEmployees);
        // The writer wants a directory that holds a file already.
        QFile marker(names.path(QStringLiteral("TOLVANE.INI")));
        marker.open(QIODevice::WriteOnly);
        if (!WriteNamesFile(names.program))
            qFatal("could not make the names file of the benchmark");
        QFile::remove(site.filePath(QStringLiteral("NAMES.TXT")));
        QFile::copy(names.path(QStringLiteral("NAMES.TXT")), site.filePath(QStringLiteral("NAMES.TXT")));

        QFile log(site.filePath(QStringLiteral("LOG.TXT")));
        if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("could not make the log of the benchmark");
        const QDateTime first = QDateTime::currentDateTime().addDays(-350);
        QByteArray chunk;
        for (int line = 0; line < SiteLogLines; ++line) {
            chunk += BenchLogLine(line % SiteEmployees, first.addSecs(qint64(line) * 30));
            if (chunk.size() > (1 << 20)) {
                log.write(chunk);
                chunk.clear();
            }
        }
        if (log.write(chunk) != chunk.size() || !log.flush())
            qFatal("could not make the log of the benchmark");
    }

    Command command(const QString& directory) const
    {
        return {{TOLVANE_PROGRAM},
                EnvironmentWith({"DISPLAY=" + display.name(), "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
                                 "LC_ALL=C.UTF-8", "LANG=C.UTF-8"}),
                directory.toStdString()};
    }

    // One start to the main window shown; nullopt when it did not show.
    std::optional<Shown> start(const QString& directory)
    {
        const auto begun = std::chrono::steady_clock::now();
        const pid_t pid = Start(command(directory));
        if (!display.waitForWindow(MainWindowTitle, pid)) {
            Stop(pid);
            return std::nullopt;
        }
        Shown shown{std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(), PeakBytesOf(pid)};
        shown.processorSeconds = Stop(pid);
        return shown;
    }

    VirtualDisplay display;
    QTemporaryDir runtime;
    QTemporaryDir demo;
    QTemporaryDir site;
};

void BM_StartUpToMainWindow(benchmark::State& state)
{
    static Sites sites;
    std::vector<double> siteSeconds, demoSeconds, sitePeaks, demoPeaks, siteProcessor, demoProcessor;
    for (auto _ : state) {
        const std::optional<Shown> site = sites.start(sites.site.path());
        const std::optional<Shown> demo = sites.start(sites.demo.path());
        if (!site || !demo) {
            state.SkipWithError("the main window did not show");
            return;
        }
        state.SetIterationTime(site->seconds);
        siteSeconds.push_back(site->seconds);
        demoSeconds.push_back(demo->seconds);
        sitePeaks.push_back(site->peakBytes);
        demoPeaks.push_back(demo->peakBytes);
        siteProcessor.push_back(site->processorSeconds);
        demoProcessor.push_back(demo->processorSeconds);
    }
    ShowAgainstFloors(state, {{"site", MedianOf(siteSeconds)}, {"demo", MedianOf(demoSeconds)}},
                      "goal: x_demo <= 2 and site_peak_MB <= 150");
    state.counters["site_peak_MB"] = MedianOf(sitePeaks) / 1e6;
    state.counters["demo_peak_MB"] = MedianOf(demoPeaks) / 1e6;
    // On a busy machine the processor time tells what the wall clock hides.
    state.counters["site_cpu_ms"] = 1000 * MedianOf(siteProcessor);
    state.counters["demo_cpu_ms"] = 1000 * MedianOf(demoProcessor);
}

} // namespace

BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
