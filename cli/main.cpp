// vindecode: decodes VINs from the command line or standard input with the pages' decoders.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lines.h"
#include "output.h"
#include "pages.h"
#include "target.h"
#include "text.h"
#include "xlsx.h"

#ifndef VINDECODE_VERSION
#define VINDECODE_VERSION "1.1"
#endif

namespace vindecode {
namespace {

constexpr int kAllDecoded = 0;
constexpr int kSomeErrors = 1;
constexpr int kUsageError = 2;

struct Options {
    const vin::Page* page = nullptr;  // nullptr: auto
    Format format = Format::Text;
    Encoding encoding = Encoding::Utf8;
    const vin::Page* note = nullptr;
    std::string output;  // -o: the file to write; empty: standard output
    bool list_makes = false;
    bool help = false;
    bool version = false;
    std::vector<std::string_view> texts;
};

struct UsageError {
    std::string message;
};

// The make names, separated by commas and wrapped into lines that start at the column of the
// option descriptions.
std::string MakeList(std::size_t indent, std::size_t width) {
    std::string out(indent, ' ');
    std::size_t column = indent;
    const auto pages = vin::Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::string word(pages[i]->name);
        word.append(i + 1 < pages.size() ? "," : "");
        if (column > indent && column + 1 + word.size() > width) {
            out.append("\n").append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out.push_back(' ');
            ++column;
        }
        out.append(word);
        column += word.size();
    }
    return out + "\n";
}

// What the edit boxes with a length limit keep: "; для JEEP берутся первые 17 знаков".
std::string LengthLimits() {
    std::string out;
    for (const vin::Page* page : vin::Pages()) {
        if (page->max_length != 0) {
            out.append(";\nдля ").append(page->tab).append(" берутся первые ");
            out.append(std::to_string(page->max_length)).append(" знаков");
        }
    }
    return out;
}

std::string Help() {
    return "Использование:\n"
           "  vindecode [--make МАРКА] [--format text|json|xlsx] [--encoding utf-8|cp1251]\n"
           "            [-o ФАЙЛ] [VIN ...]\n"
           "  vindecode --note МАРКА\n"
           "  vindecode --list-makes\n"
           "  vindecode --help | --version\n"
           "\n"
           "Расшифровывает VIN-номера так же, как страницы марок в окне программы.\n"
           "Каждый аргумент VIN - один номер; без аргументов номера читаются со стандартного\n"
           "ввода, по одному в строке. Номер приводится к верхнему регистру, как в поле ввода" +
           LengthLimits() +
           ".\n"
           "\n"
           "Параметры:\n"
           "  -m, --make МАРКА          марка; по умолчанию auto - по началу номера; одна из\n" +
           MakeList(28, 80) +
           "  -f, --format ФОРМАТ       text (по умолчанию) - блок строк на каждый номер,\n"
           "                            json - один объект JSON в строке,\n"
           "                            xlsx - книга для электронных таблиц (нужен -o ФАЙЛ\n"
           "                            или перенаправление вывода)\n"
           "  -o, --output ФАЙЛ         куда писать; по умолчанию стандартный вывод\n"
           "      --encoding КОДИРОВКА  кодировка ввода и вывода: utf-8 (по умолчанию)\n"
           "                            или cp1251\n"
           "      --note МАРКА          где искать идентификационный номер у этой марки\n"
           "      --list-makes          список марок\n"
           "  -h, --help                эта справка\n"
           "      --version             версия программы\n"
           "\n"
           "Номер, который не читается в кодировке ввода или марку которого не удалось\n"
           "определить, даёт на своём месте запись об ошибке с номером строки.\n"
           "Код возврата: 0 - все номера расшифрованы, 1 - есть записи с ошибкой,\n"
           "2 - ошибка в параметрах.\n";
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The page of a make name, in any case; nullptr for auto where that is allowed.
const vin::Page* PageNamed(std::string_view name, bool allow_auto) {
    const std::string lower = Lower(name);
    if (allow_auto && lower == "auto") {
        return nullptr;
    }
    if (const vin::Page* page = vin::FindPage(lower)) {
        return page;
    }
    throw UsageError{"неизвестная марка: " + std::string(name)};
}

Options Parse(int argc, char** argv) {
    Options options;
    bool only_texts = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (only_texts || arg.size() < 2 || arg[0] != '-') {
            options.texts.push_back(arg);
            continue;
        }
        if (arg == "--") {
            only_texts = true;
            continue;
        }
        // The option's name and, for those that take one, its value: --make=X, --make X,
        // -m X or -mX.
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
        }
        const bool takes_value = name == "--make" || name == "-m" || name == "--format" ||
                                 name == "-f" || name == "--encoding" || name == "--note" ||
                                 name == "--output" || name == "-o";
        const bool is_flag =
            name == "--list-makes" || name == "--help" || name == "-h" || name == "--version";
        if (!takes_value && !is_flag) {
            throw UsageError{"неизвестный параметр: " + std::string(arg)};
        }
        if (is_flag && value) {
            throw UsageError{"у параметра " + std::string(name) + " не бывает значения"};
        }
        if (takes_value && !value) {
            if (i + 1 >= argc) {
                throw UsageError{"у параметра " + std::string(name) + " нет значения"};
            }
            value = argv[++i];
        }
        if (name == "--make" || name == "-m") {
            options.page = PageNamed(*value, true);
        } else if (name == "--format" || name == "-f") {
            const std::string format = Lower(*value);
            if (format == "text") {
                options.format = Format::Text;
            } else if (format == "json" || format == "labels") {
                options.format = Format::Labels;
            } else if (format == "xlsx") {
                options.format = Format::Xlsx;
            } else {
                throw UsageError{"неизвестный формат: " + std::string(*value)};
            }
        } else if (name == "--encoding") {
            const std::string encoding = Lower(*value);
            if (encoding == "utf-8" || encoding == "utf8") {
                options.encoding = Encoding::Utf8;
            } else if (encoding == "cp1251" || encoding == "windows-1251") {
                options.encoding = Encoding::Cp1251;
            } else {
                throw UsageError{"неизвестная кодировка: " + std::string(*value)};
            }
        } else if (name == "--note") {
            options.note = PageNamed(*value, false);
        } else if (name == "--output" || name == "-o") {
            if (value->empty()) {
                throw UsageError{"у параметра " + std::string(name) + " пустое имя файла"};
            }
            options.output = *value;
        } else if (name == "--list-makes") {
            options.list_makes = true;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else {
            options.version = true;
        }
    }
    const int modes = (options.note != nullptr) + options.list_makes + !options.texts.empty();
    if (!options.help && !options.version && modes > 1) {
        throw UsageError{"--note, --list-makes и номера нельзя задавать вместе"};
    }
    return options;
}

void WriteError(std::string_view message) {
    std::string line = "vindecode: ";
    line.append(message);
    line.push_back('\n');
    // Best effort: there is nowhere left to report a failure to write to standard error.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

// Decodes texts one by one into records: in a stream format to the output, or as rows of a
// workbook.
class Decoder {
  public:
    Decoder(const Options& options, Output& out, XlsxRecords* xlsx)
        : options_(options), records_(options.format), out_(out), xlsx_(xlsx) {}

    void Text(std::string_view bytes, std::size_t number, bool from_arguments) {
        if (!DecodeInput(options_.encoding, bytes, text_)) {
            Fail(bytes,
                 number,
                 from_arguments,
                 options_.encoding == Encoding::Utf8
                     ? "недопустимая последовательность байтов UTF-8"
                     : "байт 0x98 не определён в кодировке CP1251");
            return;
        }
        UpperCase(text_);
        const vin::Page* page = options_.page != nullptr ? options_.page : vin::DetectPage(text_);
        if (page == nullptr) {
            Fail(bytes,
                 number,
                 from_arguments,
                 "марка не определяется по началу номера; задайте её: --make");
            return;
        }
        vin::Text text = text_;
        if (page->max_length != 0 && text.size() > page->max_length) {
            text = text.substr(0, page->max_length);
        }
        vin::Decode(*page, text, result_);
        if (xlsx_ != nullptr) {
            any_error_ = !xlsx_->Decoded(*page, text, result_) || any_error_;
        } else {
            records_.Decoded(*page, text, result_, out_);
        }
    }

    bool any_error() const { return any_error_; }

  private:
    void Fail(std::string_view bytes, std::size_t number, bool from_arguments,
              std::string_view message) {
        any_error_ = true;
        if (xlsx_ != nullptr) {
            xlsx_->Error(InputAsUtf8(options_.encoding, bytes), message);
        } else {
            records_.Error(number, from_arguments, message, out_);
        }
    }

    const Options& options_;
    Records records_;
    Output& out_;
    XlsxRecords* xlsx_;
    std::u32string text_;
    vin::Result result_;
    bool any_error_ = false;
};

// Ends the run: writes out what is buffered and puts the output in place. A closed pipe ends it
// quietly.
int Finish(Output& out, Target& target, int status) {
    switch (out.Flush()) {
        case Output::State::Ok:
            break;
        case Output::State::Closed:
            return status;
        case Output::State::Failed:
            WriteError(std::string("ошибка записи") +
                       (target.to_standard_output() ? "" : " в " + target.name()) + ": " +
                       std::strerror(out.error()));
            return kSomeErrors;
    }
    std::string error;
    bool closed = false;
    if (!target.Commit(error, closed)) {
        WriteError(error);
        return kSomeErrors;
    }
    return status;
}

int Run(int argc, char** argv) {
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const UsageError& error) {
        WriteError(error.message + " (справка: vindecode --help)");
        return kUsageError;
    }
    const bool decoding =
        !options.help && !options.version && options.note == nullptr && !options.list_makes;
    const bool xlsx = decoding && options.format == Format::Xlsx;
    Target target(options.output);
    if (xlsx && target.to_standard_output() && ::isatty(STDOUT_FILENO) == 1) {
        WriteError(
            "книга xlsx не выводится на терминал: задайте файл (-o ФАЙЛ) или перенаправьте "
            "вывод в файл");
        return kUsageError;
    }
    std::string error;
    std::string file;
    int fd = -1;
    if (xlsx) {
        file = target.OpenFile(error);
    } else {
        fd = target.OpenStream(error);
    }
    if (!error.empty()) {
        WriteError(error);
        return kSomeErrors;
    }
    Output out(fd, options.encoding);
    if (options.help) {
        out.Write(Help());
        return Finish(out, target, kAllDecoded);
    }
    if (options.version) {
        out.Write("vindecode " VINDECODE_VERSION "\n");
        return Finish(out, target, kAllDecoded);
    }
    if (options.note != nullptr) {
        std::string note(options.note->note);
        for (char& c : note) {
            if (c == '\r') {
                c = '\n';
            }
        }
        note.push_back('\n');
        out.Write(note);
        return Finish(out, target, kAllDecoded);
    }
    if (options.list_makes) {
        std::size_t width = 0;
        for (const vin::Page* page : vin::Pages()) {
            width = std::max(width, page->name.size());
        }
        for (const vin::Page* page : vin::Pages()) {
            std::string line(page->name);
            line.append(width + 2 - page->name.size(), ' ');
            line.append(page->tab);
            line.push_back('\n');
            out.Write(line);
        }
        return Finish(out, target, kAllDecoded);
    }

    std::optional<XlsxRecords> workbook;
    if (xlsx) {
        workbook.emplace(file, options.page);
    }
    Decoder decoder(options, out, workbook ? &*workbook : nullptr);
    if (!options.texts.empty()) {
        for (std::size_t i = 0; i < options.texts.size() && out.state() == Output::State::Ok; ++i) {
            decoder.Text(options.texts[i], i + 1, true);
        }
    } else {
        LineReader reader(STDIN_FILENO);
        std::string_view line;
        for (std::size_t number = 1; out.state() == Output::State::Ok && reader.Next(line);
             ++number) {
            // A byte order mark opens the input of some Windows tools; it is no part of the
            // first text.
            if (number == 1 && options.encoding == Encoding::Utf8 &&
                line.starts_with("\xEF\xBB\xBF")) {
                line.remove_prefix(3);
            }
            decoder.Text(line, number, false);
        }
        if (reader.error() != 0) {
            // What was decoded goes out to a stream; a file is not left half-written.
            if (target.to_standard_output() && !xlsx) {
                Finish(out, target, kSomeErrors);
            }
            WriteError(std::string("ошибка чтения стандартного ввода: ") +
                       std::strerror(reader.error()));
            return kSomeErrors;
        }
    }
    const int status = decoder.any_error() ? kSomeErrors : kAllDecoded;
    if (workbook && !workbook->Close(error)) {
        WriteError("ошибка записи в " + target.name() + ": " + error);
        return kSomeErrors;
    }
    return Finish(out, target, status);
}

}  // namespace
}  // namespace vindecode

int main(int argc, char** argv) {
    // A reader that goes away (vindecode ... | head -1) shows up as a write error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return vindecode::Run(argc, argv);
}
