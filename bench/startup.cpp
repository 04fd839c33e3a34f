// Whole-process figures of the desktop program: the time from process start to the main window
// painted, beside the same time for a bare Qt window (one label, built here) started the same
// way in the same run; the peak memory; and the time from a keystroke to the page's labels
// updated on the busiest pages (Mercedes Benz has the most rules, Nissan the most labels).
//
//   startup_bench [RUNS]
//
// starts itself 2 x RUNS times (default 10) as a fresh process, in turns: one process sets up the
// application and builds and shows the main window with the functions that main() uses, waits
// for its first paint, then types a VIN into the busy pages; the other shows the bare window and
// waits for its first paint. It prints each run, the medians and the ratio of the two start-up
// medians. The platform is Qt's usual choice: QT_QPA_PLATFORM=offscreen, or a display (for
// example under xvfb-run).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "guide.h"
#include "pagenames.h"
#include "pages.h"
#include "program.h"

namespace {

constexpr const char* kChildFlag = "--child";
constexpr const char* kBareFlag = "--bare";
constexpr const char* kStartVariable = "VIN_BENCH_START_NS";

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Marks the first paint of the window: its paint event, and then the return to the event loop,
// by which time every child has painted and the picture has gone to the screen.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool done() const { return done_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { done_ = true; });
        }
        return false;
    }

  private:
    QWidget* window_;
    bool seen_ = false;
    bool done_ = false;
};

struct Keys {
    double median_us = 0;
    double max_us = 0;
};

// Types the VIN into the page's box key by key, several times over; each key is timed from the
// key press being sent to its return, by which time the change handler has set every label.
Keys typeInto(TfmGuide& window, const vin::Page& page, const QString& vin) {
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcVin"));
    tabs->setCurrentWidget(
        window.findChild<QWidget*>(QString::fromUtf8(NamesOf(page).sheet.data())));
    auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(NamesOf(page).edit.data()));
    std::vector<double> times;
    for (int round = 0; round < 20; ++round) {
        edit->clear();
        for (const QChar c : vin) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c).toLower());
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c).toLower());
            QElapsedTimer timer;
            timer.start();
            QApplication::sendEvent(edit, &press);
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
            QApplication::sendEvent(edit, &release);
            QApplication::processEvents();  // the repaint, outside the timing
        }
    }
    if (edit->text() != vin) {
        std::fprintf(stderr, "the box holds %s\n", qPrintable(edit->text()));
        std::exit(1);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

int child(int argc, char** argv) {
    const char* start = std::getenv(kStartVariable);
    const long long started = start != nullptr ? std::atoll(start) : monotonicNs();

    QApplication app(argc, argv);
    program::setUpApplication();
    TfmGuide fmGuide;
    FirstPaint paint(&fmGuide);
    program::showCentred(fmGuide);
    while (!paint.done()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double startup_ms = static_cast<double>(monotonicNs() - started) / 1e6;
    const long long startup_kib = peakKiB();

    const Keys mercedes = typeInto(fmGuide, vin::kMercedes, QStringLiteral("WDB1243931A123456"));
    const Keys nissan = typeInto(fmGuide, vin::kNissan, QStringLiteral("SJNFUAN13U0123456"));
    std::printf("%s %.1f %lld %lld %.1f %.1f %.1f %.1f\n",
                qPrintable(QGuiApplication::platformName()),
                startup_ms,
                startup_kib,
                peakKiB(),
                mercedes.median_us,
                mercedes.max_us,
                nissan.median_us,
                nissan.max_us);
    return 0;
}

// The yardstick: a window of one label, shown as ours is, timed the same way.
int bareChild(int argc, char** argv) {
    const char* start = std::getenv(kStartVariable);
    const long long started = start != nullptr ? std::atoll(start) : monotonicNs();

    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Расшифровка VIN"));
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    FirstPaint paint(&window);
    window.show();
    while (!paint.done()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double startup_ms = static_cast<double>(monotonicNs() - started) / 1e6;
    std::printf(
        "%s %.1f %lld\n", qPrintable(QGuiApplication::platformName()), startup_ms, peakKiB());
    return 0;
}

// Starts this program again as a fresh process with the flag and returns what it printed, or
// an empty text when it failed.
std::string runChild(const char* flag) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const std::string started = std::to_string(monotonicNs());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv(kStartVariable, started.c_str(), 1);
        execl("/proc/self/exe", "startup_bench", flag, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: %s\n", flag, out.c_str());
        return {};
    }
    return out;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int launcher(int runs) {
    std::vector<std::vector<double>> columns(7);
    std::vector<double> bare;
    std::vector<double> bareKiB;
    std::vector<double> ratios;  // of each run's two processes, started one after the other
    std::string platform;
    std::printf(
        "run  start-up ms  bare window ms  peak KiB at paint  peak KiB  "
        "Mercedes key us (median, max)  Nissan key us (median, max)\n");
    for (int run = 1; run <= runs; ++run) {
        // In turns, so that a slow spell of a shared machine weighs on both alike.
        std::string ours;
        std::string yardstick;
        if (run % 2 == 1) {
            ours = runChild(kChildFlag);
            yardstick = runChild(kBareFlag);
        } else {
            yardstick = runChild(kBareFlag);
            ours = runChild(kChildFlag);
        }
        char name[64] = {};
        double v[7] = {};
        double b[2] = {};
        if (std::sscanf(ours.c_str(),
                        "%63s %lf %lf %lf %lf %lf %lf %lf",
                        name,
                        &v[0],
                        &v[1],
                        &v[2],
                        &v[3],
                        &v[4],
                        &v[5],
                        &v[6]) != 8 ||
            std::sscanf(yardstick.c_str(), "%63s %lf %lf", name, &b[0], &b[1]) != 3) {
            std::fprintf(stderr, "run %d failed\n", run);
            return 1;
        }
        platform = name;
        for (int i = 0; i < 7; ++i) {
            columns[static_cast<std::size_t>(i)].push_back(v[i]);
        }
        bare.push_back(b[0]);
        bareKiB.push_back(b[1]);
        ratios.push_back(v[0] / b[0]);
        std::printf("%3d  %11.1f  %14.1f  %17.0f  %8.0f  %14.1f, %-14.1f  %12.1f, %.1f\n",
                    run,
                    v[0],
                    b[0],
                    v[1],
                    v[2],
                    v[3],
                    v[4],
                    v[5],
                    v[6]);
    }
    std::printf(
        "median of %d runs on %s: start-up to painted window %.1f ms, bare window %.1f ms, "
        "ratio %.2f (median of the runs' own ratios %.2f); peak memory %.1f MiB at the paint (bare "
        "window %.1f MiB), %.1f MiB after "
        "typing; keystroke to labels updated: Mercedes Benz %.1f us (slowest %.1f us), Nissan "
        "%.1f us (slowest %.1f us)\n",
        runs,
        platform.c_str(),
        median(columns[0]),
        median(bare),
        median(columns[0]) / median(bare),
        median(ratios),
        median(columns[1]) / 1024,
        median(bareKiB) / 1024,
        median(columns[2]) / 1024,
        median(columns[3]),
        median(columns[4]),
        median(columns[5]),
        median(columns[6]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == kChildFlag) {
        return child(argc, argv);
    }
    if (argc >= 2 && std::string(argv[1]) == kBareFlag) {
        return bareChild(argc, argv);
    }
    const int runs = argc >= 2 ? std::atoi(argv[1]) : 10;
    return launcher(runs > 0 ? runs : 10);
}
