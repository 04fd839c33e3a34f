#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "guide.h"
#include "program.h"

namespace {

// Qt ends the program with abort() when it cannot open a display (none named, or one it cannot
// reach, on any platform). While the application connects, its messages are held back: a fatal
// one becomes this one line and status 1, and otherwise the held ones go on to Qt's handler.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct Held {
    QtMessageHandler qtHandler = nullptr;
    std::mutex mutex;
    std::vector<HeldMessage> messages;
};

Held& held() {
    static Held held;
    return held;
}

const char* orNull(const QByteArray& text) {
    return text.isNull() ? nullptr : text.constData();
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(
            "vin: нет дисплея (DISPLAY или WAYLAND_DISPLAY не задан или недоступен), "
            "окно не открыть\n",
            stderr);
        std::fflush(stdout);
        std::_Exit(1);
    }
    const std::lock_guard lock(held().mutex);
    held().messages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

void createApplication(std::optional<QApplication>& app, int& argc, char** argv) {
    held().qtHandler = qInstallMessageHandler(holdMessage);
    app.emplace(argc, argv);
    qInstallMessageHandler(held().qtHandler);
    const std::lock_guard lock(held().mutex);
    for (const HeldMessage& message : held().messages) {
        const QMessageLogContext context(
            orNull(message.file), message.line, orNull(message.function), orNull(message.category));
        held().qtHandler(message.type, context, message.text);
    }
    held().messages.clear();
}

void sayLine(const QString& message) {
    std::fputs((message + QChar('\n')).toUtf8().constData(), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The options are read before Qt starts: --help, --version and usage errors need neither a
    // window nor a display, and Qt reads none of the arguments (so "--" ends the options for it
    // too).
    const QStringList given = program::givenArguments(argc, argv);
    if (const std::optional<int> status = program::answerWithoutWindow(given)) {
        return *status;
    }
    std::optional<QApplication> app;
    int qtArgc = 1;
    createApplication(app, qtArgc, argv);
    program::setUpApplication();

    TfmGuide fmGuide;
    QString message;
    const std::optional<int> status = program::applyArguments(
        QStringList{QApplication::applicationFilePath()} + given, fmGuide, message);
    if (!message.isEmpty()) {
        sayLine(message);
    }
    if (status) {
        return *status;
    }
    program::showCentred(fmGuide);
    return QApplication::exec();
}
