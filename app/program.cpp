#include "program.h"

#include <QApplication>
#include <QScreen>
#include <array>
#include <cstdio>

#include "guide.h"
#include "icon.h"

#ifndef VIN_VERSION
#error "VIN_VERSION: the build gives the program's version"
#endif

namespace program {

namespace {

constexpr int kUsageError = 2;

// The letter of a C0 control character's short escape (\a, \e, ...), or 0 for the \xHH form.
constexpr std::array<char, 0x20> kShortEscapes = [] {
    std::array<char, 0x20> letters{};
    letters['\a'] = 'a';
    letters['\b'] = 'b';
    letters['\t'] = 't';
    letters['\n'] = 'n';
    letters['\v'] = 'v';
    letters['\f'] = 'f';
    letters['\r'] = 'r';
    letters[0x1B] = 'e';
    return letters;
}();

QString escaped(const QString& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && (u < 0x7F || u > 0x9F)) {
            out += c;
        } else if (u < 0x20 && kShortEscapes[u] != 0) {
            out += QChar('\\');
            out += QChar(kShortEscapes[u]);
        } else {
            out += QStringLiteral("\\x");
            out += QChar(kHex[u >> 4]);
            out += QChar(kHex[u & 0xF]);
        }
    }
    return out;
}

struct Parsed {
    bool help = false;
    bool version = false;
    QString unknown;
    QStringList vins;
};

Parsed parse(const QStringList& given) {
    Parsed parsed;
    bool options = true;
    for (const QString& argument : given) {
        if (!options || !argument.startsWith(QChar('-'))) {
            parsed.vins.append(argument);
        } else if (argument == QStringLiteral("--")) {
            options = false;
        } else if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            parsed.help = true;
        } else if (argument == QStringLiteral("--version")) {
            parsed.version = true;
        } else if (parsed.unknown.isNull()) {
            parsed.unknown = argument;
        }
    }
    return parsed;
}

std::optional<int> usageError(const Parsed& parsed, QString& message) {
    if (!parsed.unknown.isNull()) {
        message = QStringLiteral("vin: неизвестный параметр «%1»; справка: vin --help")
                      .arg(escaped(parsed.unknown));
        return kUsageError;
    }
    if (parsed.vins.size() > 1) {
        message = QStringLiteral(
                      "vin: ожидается не больше одного номера, дано %1; справка: "
                      "vin --help")
                      .arg(parsed.vins.size());
        return kUsageError;
    }
    return std::nullopt;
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
        "  vin [--] [VIN]\n"
        "  vin --help | --version\n"
        "\n"
        "Открывает окно расшифровки VIN-номеров на странице JEEP. С номером VIN окно\n"
        "открывается на странице марки этого номера (по его началу), номер стоит в её\n"
        "поле ввода и уже расшифрован. Если марку по началу номера определить нельзя,\n"
        "окно открывается как обычно, а на стандартный вывод ошибок выводится строка.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     эта справка\n"
        "      --version  версия программы\n"
        "  --             конец параметров: следующий аргумент - номер, даже если он\n"
        "                 начинается с «-»\n");
}

QStringList givenArguments(int argc, char** argv) {
    QStringList given;
    for (int i = 1; i < argc; ++i) {
        given.append(QString::fromLocal8Bit(argv[i]));
    }
    return given;
}

std::optional<int> answerWithoutWindow(const QStringList& given) {
    const Parsed parsed = parse(given);
    if (parsed.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::fputs(versionText().toUtf8().constData(), stdout);
        return 0;
    }
    QString message;
    const std::optional<int> status = usageError(parsed, message);
    if (status) {
        std::fputs((message + QChar('\n')).toUtf8().constData(), stderr);
    }
    return status;
}

std::optional<int> applyArguments(const QStringList& arguments, TfmGuide& window,
                                  QString& message) {
    message.clear();
    const Parsed parsed = parse(arguments.mid(1));
    if (const std::optional<int> status = usageError(parsed, message)) {
        return status;
    }
    if (parsed.vins.isEmpty()) {
        return std::nullopt;
    }
    const QString& vin = parsed.vins.first();
    if (window.openVin(vin) == nullptr) {
        message = QStringLiteral(
                      "vin: марку номера «%1» по его началу определить нельзя; открыта "
                      "страница JEEP")
                      .arg(escaped(vin));
    }
    return std::nullopt;
}

}  // namespace program
