#include "program.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "guide.h"
#include "icon.h"

#ifndef VIN_VERSION
#error "VIN_VERSION: the build gives the program's version"
#endif

namespace program {

namespace {

constexpr int kUsageError = 2;

bool isHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

}  // namespace

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("vin"));
    QApplication::setApplicationVersion(QStringLiteral(VIN_VERSION));
    // The desktop entry's name, so that a desktop matches the windows with the entry and its
    // icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vin-decoder"));
    QApplication::setWindowIcon(vinApplicationIcon());
}

void showCentred(QWidget& window) {
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
}

QString versionText() {
    return QStringLiteral("vin " VIN_VERSION "\n");
}

QString helpText() {
    return QStringLiteral(
        "Использование:\n"
        "  vin [VIN]\n"
        "  vin --help | --version\n"
        "\n"
        "Открывает окно расшифровки VIN-номеров на странице JEEP. С номером VIN окно\n"
        "открывается на странице марки этого номера (по его началу), номер стоит в её\n"
        "поле ввода и уже расшифрован. Если марку по началу номера определить нельзя,\n"
        "окно открывается как обычно, а на стандартный вывод ошибок выводится строка.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     эта справка\n"
        "      --version  версия программы\n");
}

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (isHelp(argv[i])) {
            std::fputs(helpText().toUtf8().constData(), stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(versionText().toUtf8().constData(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> applyArguments(const QStringList& arguments, TfmGuide& window,
                                  QString& message) {
    message.clear();
    const QStringList given = arguments.mid(1);
    if (given.isEmpty()) {
        return std::nullopt;
    }
    if (given.size() > 1) {
        message = QStringLiteral(
                      "vin: ожидается не больше одного номера, дано %1; справка: "
                      "vin --help")
                      .arg(given.size());
        return kUsageError;
    }
    const QString& vin = given.first();
    if (vin.startsWith(QChar('-'))) {
        message = QStringLiteral("vin: неизвестный параметр «%1»; справка: vin --help").arg(vin);
        return kUsageError;
    }
    if (window.openVin(vin) == nullptr) {
        message = QStringLiteral(
                      "vin: марку номера «%1» по его началу определить нельзя; открыта "
                      "страница JEEP")
                      .arg(vin);
    }
    return std::nullopt;
}

}  // namespace program
