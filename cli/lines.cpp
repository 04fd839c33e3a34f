#include "lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vindecode {

LineReader::LineReader(int fd, std::size_t block_size)
    : fd_(fd), block_(block_size > 0 ? block_size : kBlockSize, '\0') {}

bool LineReader::Next(std::string_view& line) {
    if (gathered_) {
        long_line_.clear();
        gathered_ = false;
    }
    for (;;) {
        if (begin_ < end_) {
            const char* start = block_.data() + begin_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
            if (newline != nullptr) {
                const auto length = static_cast<std::size_t>(newline - start);
                begin_ += length + 1;
                if (long_line_.empty()) {
                    line = {start, length};
                } else {
                    long_line_.append(start, length);
                    line = long_line_;
                    gathered_ = true;
                }
                if (line.ends_with('\r')) {
                    line.remove_suffix(1);
                }
                return true;
            }
            long_line_.append(start, end_ - begin_);
            begin_ = end_;
        }
        if (at_end_) {
            if (long_line_.empty()) {
                return false;
            }
            line = long_line_;  // the last line, without a line end
            gathered_ = true;
            return true;
        }
        Fill();
    }
}

void LineReader::Fill() {
    begin_ = end_ = 0;
    if (before_waiting_) {
        pollfd input{fd_, POLLIN, 0};
        if (::poll(&input, 1, 0) == 0) {
            before_waiting_();
        }
    }
    for (;;) {
        const ssize_t n = ::read(fd_, block_.data(), block_.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error_ = errno;
        }
        if (n <= 0) {
            at_end_ = true;
            return;
        }
        end_ = static_cast<std::size_t>(n);
        return;
    }
}

}  // namespace vindecode
