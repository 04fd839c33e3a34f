#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "guide.h"
#include "program.h"

namespace {

// Qt aborts when it finds no display; say so plainly instead.
bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        return true;
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

void sayLine(const QString& message) {
    std::fputs((message + QChar('\n')).toUtf8().constData(), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version need neither a window nor a display.
    if (const std::optional<int> status = program::answerWithoutWindow(argc, argv)) {
        return *status;
    }
    if (!haveDisplay()) {
        std::fputs("vin: нет дисплея (не задан DISPLAY или WAYLAND_DISPLAY), окно не открыть\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    program::setUpApplication();

    TfmGuide fmGuide;
    QString message;
    const std::optional<int> status =
        program::applyArguments(QApplication::arguments(), fmGuide, message);
    if (!message.isEmpty()) {
        sayLine(message);
    }
    if (status) {
        return *status;
    }
    program::showCentred(fmGuide);
    return QApplication::exec();
}
