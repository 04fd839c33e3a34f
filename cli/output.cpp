#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

namespace vindecode {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

Output::Output(int fd, Encoding encoding) : fd_(fd), encoding_(encoding) {
    buffer_.reserve(kBufferSize + kBufferSize / 4);
}

Output::~Output() = default;

void Output::Write(std::string_view utf8) {
    if (state_ != State::Ok) {
        return;
    }
    if (encoding_ == Encoding::Utf8) {
        buffer_.append(utf8);
    } else {
        AppendCp1251(buffer_, utf8);
    }
    if (buffer_.size() >= kBufferSize) {
        WriteOut();
    }
}

Output::State Output::Flush() {
    if (state_ == State::Ok) {
        WriteOut();
    }
    return state_;
}

void Output::WriteOut() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            state_ = error_ == EPIPE ? State::Closed : State::Failed;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

// JSON records. The library escapes every string; the records are put together from the
// escaped strings. A caption from a table recurs in many records, so its escaped form is kept
// (up to a bound, in case a decoder builds captions of its own); pieces of the input, which
// differ from text to text, are escaped each time.
struct Records::Json {
    using Value = nlohmann::ordered_json;

    static constexpr std::size_t kMaxKept = 1 << 16;

    // The parts of a page's record that are the same for every text.
    struct Shape {
        const vin::Page* page = nullptr;
        std::string make;                 // ,"make":"audi","labels":{
        std::vector<std::string> labels;  // "lblModel":  ,"lblType":  ...
    };

    void Escape(std::string& out, std::string_view text) {
        *string.get_ptr<std::string*>() = text;
        out.append(string.dump(-1, ' ', false, Value::error_handler_t::replace));
    }

    // Escapes a text that may recur: its escaped form is kept for the next time.
    void EscapeRecurring(std::string& out, const std::string& text) {
        if (const auto it = kept.find(text); it != kept.end()) {
            out.append(it->second);
            return;
        }
        const std::size_t start = out.size();
        Escape(out, text);
        if (kept.size() < kMaxKept) {
            kept.emplace(text, out.substr(start));
        }
    }

    void EscapeCaption(std::string& out, const vin::Caption& caption) {
        rendered.clear();
        vin::AppendRendered(rendered, caption);
        if (caption.form == vin::Form::Piece) {
            Escape(out, rendered);
        } else {
            EscapeRecurring(out, rendered);
        }
    }

    void EscapeReportLine(std::string& out, const vin::ReportLine& line) {
        rendered.assign(line.prefix);
        vin::AppendRendered(rendered, line.value);
        if (line.value.form == vin::Form::Piece) {
            Escape(out, rendered);
        } else {
            EscapeRecurring(out, rendered);
        }
    }

    const Shape& For(const vin::Page& page) {
        for (const Shape& shape : shapes) {
            if (shape.page == &page) {
                return shape;
            }
        }
        Shape& shape = shapes.emplace_back();
        shape.page = &page;
        shape.make = ",\"make\":";
        Escape(shape.make, page.name);
        shape.make.append(",\"labels\":{");
        for (const vin::Row& row : page.rows) {
            std::string key = shape.labels.empty() ? "" : ",";
            Escape(key, row.label);
            key.push_back(':');
            shape.labels.push_back(std::move(key));
        }
        return shape;
    }

    std::vector<Shape> shapes;
    std::unordered_map<std::string, std::string> kept;
    std::string rendered;
    Value string = "";
    Value error = {{"line", 0}, {"error", ""}};
};

Records::Records(Format format) : format_(format), json_(std::make_unique<Json>()) {
    json_->shapes.reserve(vin::Pages().size());
}

Records::~Records() = default;

void Records::Separate() {
    if (format_ == Format::Text && !first_) {
        record_.push_back('\n');
    }
    first_ = false;
}

void Records::Decoded(const vin::Page& page, vin::Text text, const vin::Result& result,
                      Output& out) {
    record_.clear();
    if (format_ == Format::Labels) {
        Json& json = *json_;
        const Json::Shape& shape = json.For(page);
        record_.append("{\"vin\":");
        json.EscapeCaption(record_, vin::Caption::OfPiece(text));
        record_.append(shape.make);
        for (std::size_t i = 0; i < shape.labels.size(); ++i) {
            record_.append(shape.labels[i]);
            json.EscapeCaption(record_, result.labels[i]);
        }
        record_.push_back('}');
        const auto report = result.Report();
        if (!report.empty()) {
            record_.append(",\"report\":[");
            for (std::size_t i = 0; i < report.size(); ++i) {
                if (i > 0) {
                    record_.push_back(',');
                }
                json.EscapeReportLine(record_, report[i]);
            }
            record_.push_back(']');
        }
        record_.append("}\n");
    } else {
        Separate();
        vin::AppendTextBlock(record_, page, text, result);
    }
    out.Write(record_);
}

void Records::Error(std::size_t number, bool from_arguments, std::string_view message,
                    Output& out) {
    record_.clear();
    if (format_ == Format::Labels) {
        json_->error["line"] = number;
        json_->error["error"] = message;
        record_ =
            json_->error.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        record_.push_back('\n');
    } else {
        Separate();
        record_.append(from_arguments ? "Аргумент " : "Строка ");
        record_.append(std::to_string(number));
        record_.append(": ");
        record_.append(message);
        record_.push_back('\n');
    }
    out.Write(record_);
}

}  // namespace vindecode
