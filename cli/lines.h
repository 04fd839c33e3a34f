// Reading standard input line by line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vindecode {

// Reads a file descriptor line by line in large blocks. A line is handed out as a view of the
// block where it lies whole, and gathered into a buffer of its own where it crosses blocks.
class LineReader {
  public:
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    static constexpr std::size_t kBlockSize = 1 << 16;

    explicit LineReader(int fd, std::size_t block_size = kBlockSize);

    // The next line without its line end (\n, or \r\n); false at the end of input or on a read
    // error. The view lasts until the next call.
    bool Next(std::string_view& line);

    // The errno of a failed read, or 0.
    int error() const { return error_; }

    // Called before a read that would wait for more input (a pipe or a terminal that holds
    // nothing yet), so that what is decoded from the lines before can go out first; never
    // while input is at hand, so a batch reads on without a stop.
    void set_before_waiting(std::function<void()> hook) { before_waiting_ = std::move(hook); }

  private:
    void Fill();
    void Gather(const char* bytes, std::size_t n);
    std::string_view gathered() const { return {long_line_, long_size_}; }

    int fd_;
    std::string block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // A line that crosses blocks, grown with realloc: for a large buffer that moves its pages
    // rather than copying them, so the old and the new buffer are never held at once, and a long
    // line takes little more memory than its length.
    char* long_line_ = nullptr;
    std::size_t long_size_ = 0;
    std::size_t long_capacity_ = 0;
    bool gathered_ = false;
    bool at_end_ = false;
    int error_ = 0;
    std::function<void()> before_waiting_;
};

}  // namespace vindecode
