// Where records go: the two output formats and a buffered writer for standard output.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "pages.h"
#include "text.h"

namespace vindecode {

// Buffers output in large blocks and writes it to a file descriptor, in the chosen encoding.
class Output {
  public:
    enum class State { Ok, Closed, Failed };

    Output(int fd, Encoding encoding);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // UTF-8 text; converted to the output encoding on the way in.
    void Write(std::string_view utf8);
    // Writes out what is buffered; returns the state.
    State Flush();
    // Closed: the reader went away (a closed pipe). Failed: any other write error.
    State state() const { return state_; }
    // The errno of a failed write.
    int error() const { return error_; }

  private:
    void WriteOut();

    int fd_;
    Encoding encoding_;
    std::string buffer_;
    State state_ = State::Ok;
    int error_ = 0;
};

enum class Format { Text, Labels, Xlsx };

// Turns decoded texts and error records into the chosen format, one record at a time.
class Records {
  public:
    explicit Records(Format format);
    ~Records();
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // The record of one decoded text: the text as decoded and the result of its page.
    void Decoded(const vin::Page& page, vin::Text text, const vin::Result& result, Output& out);
    // The record of an input text that could not be decoded; `number` counts texts from 1,
    // `from_arguments` tells whether they came as arguments or as lines.
    void Error(std::size_t number, bool from_arguments, std::string_view message, Output& out);

  private:
    struct Json;

    void Separate();

    Format format_;
    bool first_ = true;
    std::string record_;
    std::unique_ptr<Json> json_;
};

}  // namespace vindecode
