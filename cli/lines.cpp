/*
 * Splits a descriptor's bytes into lines with one fixed block and one growable side buffer. Next
 * scans the block for a newline, saves an unfinished tail through Gather, then has Fill overwrite
 * the block, so the tail must be saved first.
 */
#include "lines.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vindecode {

LineReader::LineReader(int fd, std::size_t block_size)
    : fd_(fd), block_(block_size > 0 ? block_size : kBlockSize, '\0') {}

namespace {

// A gathered line's buffer larger than this is given back once the line is done with.
constexpr std::size_t kKeptCapacity = std::size_t{1} << 20;

}  // namespace

LineReader::~LineReader() {
    std::free(long_line_);
}

void LineReader::Gather(const char* bytes, std::size_t n) {
    if (n > long_capacity_ - long_size_) {
        // Grows by half, or straight to the needed size: with 65536 bytes held and 65536 more,
        // 98304 is too small, so 131072 is taken.
        std::size_t capacity = std::max<std::size_t>(long_capacity_ + long_capacity_ / 2, 1024);
        capacity = std::max(capacity, long_size_ + n);
        void* grown = std::realloc(long_line_, capacity);
        // A failed realloc leaves the old buffer allocated, and long_line_ still owns it for the
        // destructor.
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        long_line_ = static_cast<char*>(grown);
        long_capacity_ = capacity;
    }
    std::memcpy(long_line_ + long_size_, bytes, n);
    long_size_ += n;
}

bool LineReader::Next(std::string_view& line) {
    // The previous view pointed into long_line_, so the buffer can be reset only now.
    if (gathered_) {
        long_size_ = 0;
        gathered_ = false;
        if (long_capacity_ > kKeptCapacity) {
            std::free(long_line_);
            long_line_ = nullptr;
            long_capacity_ = 0;
        }
    }
    for (;;) {
        if (begin_ < end_) {
            const char* start = block_.data() + begin_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
            if (newline != nullptr) {
                const auto length = static_cast<std::size_t>(newline - start);
                begin_ += length + 1;
                // Nothing gathered means that the line began in this block.
                if (long_size_ == 0) {
                    line = {start, length};
                } else {
                    Gather(start, length);
                    line = gathered();
                    gathered_ = true;
                }
                // Checked after joining, since \r and \n may fall in different blocks.
                if (line.ends_with('\r')) {
                    line.remove_suffix(1);
                }
                return true;
            }
            Gather(start, end_ - begin_);
            begin_ = end_;
        }
        if (at_end_) {
            if (long_size_ == 0) {
                return false;
            }
            line = gathered();  // the last line, without a line end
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
        // Zero means that a read would block; end of input counts as ready.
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
        // A read error also ends input: Next still hands out a gathered partial line before
        // returning false.
        if (n <= 0) {
            at_end_ = true;
            return;
        }
        end_ = static_cast<std::size_t>(n);
        return;
    }
}

}  // namespace vindecode
