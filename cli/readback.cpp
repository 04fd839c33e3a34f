/*
 * Reads a ZIP workbook back from disk and reports whether its structure, checksums and XML hold
 * together. ReadBackWorkbook works from the back of the file: it finds the end record, loads the
 * central directory it points to, then follows each entry to its local header and data. CheckData
 * runs that data through fixed-size buffers into a CRC-32, a byte count and, for XML parts, an
 * XmlCheck, which keeps its state between chunks. The list of required parts is compared last,
 * with the names gathered on the way. The reason for a failure is put into the caller's string
 * before the steps it covers, so a plain return of false leaves the right message behind.
 */
#include "readback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace vindecode {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndOfDirectory = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
// 256 KiB, the size of both the input and the output buffer in CheckData; it fits zlib's 32-bit
// uInt counts.
constexpr std::size_t kChunk = 1 << 18;

// ZIP stores its numbers with the low byte first, so the loop starts at the last byte and shifts
// the others in below it: 50 4B 03 04 gives 0x04034b50, kLocalHeader. At most 8 bytes fit the
// result.
std::uint64_t Le(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// Succeeds when the whole range was read: a short read goes on where it stopped, an interrupted
// one is repeated, and the end of the file or another error gives false. A size of 0 succeeds
// without touching the file. pread takes its own offset, so no file position is shared between
// calls.
bool ReadAt(int fd, std::uint64_t offset, unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes that may stand in a name (of an element or an attribute) as far as the check goes:
// all but blanks and XML's markup characters.
constexpr std::array<bool, 256> NameCharacters() {
    std::array<bool, 256> table{};
    constexpr std::string_view kMarkup = " \t\r\n<>/=\"'&?!";
    for (std::size_t c = 0; c != table.size(); ++c) {
        // Bytes from 0x80 up are not in the markup list and so count as name characters; a UTF-8
        // name passes byte by byte without being decoded.
        table[c] = kMarkup.find(static_cast<char>(c)) == std::string_view::npos;
    }
    return table;
}
constexpr std::array<bool, 256> kNameChar = NameCharacters();

// A streaming check of XML's structure, as much of it as a writer that breaks off or loses a
// piece can spoil: every start tag closed by its end tag in order, attributes named, quoted and
// parted by blanks, no '<' inside a tag, references of the form &name; or &#...;, one root
// element and nothing but blanks around it.
class XmlCheck {
  public:
    // Can be called with pieces cut at any byte: a name, value or reference split between two
    // calls goes on from the stored state. After a false return the state no longer means
    // anything, so the check has to be dropped there.
    bool Feed(std::string_view data) {
        const char* p = data.data();
        const char* const end = p + data.size();
        while (p < end) {
            // Runs of text, of an attribute's value and of a name go at once.
            switch (state_) {
                case State::Content:
                    // Outside the root the run is not skipped, because Step has to see each
                    // character there to refuse anything but blanks.
                    while (!open_.empty() && p < end && *p != '<' && *p != '&') {
                        ++p;
                    }
                    break;
                case State::AttrValue:
                    while (p < end && *p != quote_ && *p != '<' && *p != '&') {
                        ++p;
                    }
                    break;
                case State::StartName:
                case State::EndName: {
                    const char* start = p;
                    while (p < end && NameChar(*p)) {
                        ++p;
                    }
                    // A name cut by the end of a chunk is gathered in parts: "she" from one call
                    // and "et" from the next make "sheet". Step empties name_ at the next '<'.
                    name_.append(start, p);
                    break;
                }
                case State::AttrName:
                    // The attribute's name is passed over without being stored. name_ still holds
                    // the element's name, which Open needs when the tag's '>' comes.
                    while (p < end && NameChar(*p)) {
                        ++p;
                    }
                    break;
                default:
                    break;
            }
            if (p == end) {
                break;
            }
            if (!Step(*p)) {
                return false;
            }
            ++p;
        }
        return true;
    }
    // To be asked after the last Feed. Empty input is not complete, since no root was closed, and
    // neither is input that stops inside a tag or with an element still open.
    bool Complete() const { return state_ == State::Content && open_.empty() && root_done_; }

  private:
    enum class State {
        Content,
        TagStart,
        StartName,
        InTag,
        AttrName,
        AfterAttrName,
        AttrEq,
        AttrValue,
        AfterValue,
        SelfClose,
        EndName,
        EndSpace,
        Instruction,
        InstructionEnd,
        Declaration,
        Reference,
    };

    static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    static bool NameChar(char c) { return kNameChar[static_cast<unsigned char>(c)]; }

    bool Open() {
        if (open_.empty() && root_done_) {
            return false;  // a second root
        }
        open_.push_back(name_);
        return true;
    }
    bool Close() {
        // End tags must match the innermost open element: in <a><b></a> the top of the stack is b,
        // so the </a> is refused.
        if (open_.empty() || open_.back() != name_) {
            return false;
        }
        open_.pop_back();
        // The root is done once the stack runs empty; from then on Open and Shut refuse another
        // element.
        root_done_ = root_done_ || open_.empty();
        return true;
    }
    // Nothing is pushed, as such a tag has no end tag to wait for. A lone <a/> at the top level
    // counts as the whole root.
    bool Shut() {  // an empty-element tag
        if (open_.empty() && root_done_) {
            return false;
        }
        root_done_ = root_done_ || open_.empty();
        return true;
    }

    // Takes one character through the state machine and returns false when it cannot stand there.
    // Feed calls it for the characters its runs stop at, and for each character in the states that
    // have no run.
    bool Step(char c) {
        switch (state_) {
            case State::Content:
                if (c == '<') {
                    state_ = State::TagStart;
                } else if (c == '&') {
                    if (open_.empty()) {
                        return false;
                    }
                    // References occur in text and in attribute values; the state to go back to
                    // after the ';' is kept here.
                    after_reference_ = State::Content;
                    reference_ = 0;
                    state_ = State::Reference;
                } else if (open_.empty() && !Blank(c)) {
                    return false;  // text outside the root
                }
                return true;
            case State::TagStart:
                // Cleared for each tag, so that StartName and EndName begin with an empty name.
                name_.clear();
                if (c == '?') {
                    state_ = State::Instruction;
                } else if (c == '!') {
                    state_ = State::Declaration;
                } else if (c == '/') {
                    state_ = State::EndName;
                } else if (NameChar(c)) {
                    name_.push_back(c);
                    state_ = State::StartName;
                } else {
                    return false;
                }
                return true;
            case State::StartName:
                if (NameChar(c)) {
                    name_.push_back(c);
                    return true;
                }
                return AfterName(c);
            case State::InTag:
                if (Blank(c)) {
                    return true;
                }
                if (NameChar(c)) {
                    state_ = State::AttrName;
                    return true;
                }
                return AfterName(c);
            case State::AttrName:
                if (NameChar(c)) {
                    return true;
                }
                if (c == '=') {
                    state_ = State::AttrEq;
                    return true;
                }
                state_ = State::AfterAttrName;
                return Blank(c);
            case State::AfterAttrName:
                if (c == '=') {
                    state_ = State::AttrEq;
                    return true;
                }
                return Blank(c);
            case State::AttrEq:
                if (c == '"' || c == '\'') {
                    quote_ = c;
                    state_ = State::AttrValue;
                    return true;
                }
                return Blank(c);
            case State::AttrValue:
                if (c == quote_) {
                    state_ = State::AfterValue;
                } else if (c == '&') {
                    after_reference_ = State::AttrValue;
                    reference_ = 0;
                    state_ = State::Reference;
                } else if (c == '<') {
                    return false;
                }
                return true;
            case State::AfterValue:
                if (Blank(c)) {
                    state_ = State::InTag;
                    return true;
                }
                // A value must be followed by a blank, '/' or '>': a="1"b="2" fails at the b.
                return (c == '/' || c == '>') && AfterName(c);
            case State::SelfClose:
                state_ = State::Content;
                return c == '>' && Shut();
            case State::EndName:
                if (NameChar(c)) {
                    name_.push_back(c);
                    return true;
                }
                // An end tag without a name, or with a blank right after the slash, falls through
                // to the last line and is refused there.
                if (Blank(c) && !name_.empty()) {
                    state_ = State::EndSpace;
                    return true;
                }
                state_ = State::Content;
                return c == '>' && Close();
            case State::EndSpace:
                if (Blank(c)) {
                    return true;
                }
                state_ = State::Content;
                return c == '>' && Close();
            case State::Instruction:
                if (c == '?') {
                    state_ = State::InstructionEnd;
                }
                return true;
            case State::InstructionEnd:
                state_ = c == '>'   ? State::Content
                         : c == '?' ? State::InstructionEnd
                                    : State::Instruction;
                return true;
            case State::Declaration:
                // The declaration ends at the first '>', and a '<' within it is refused; nested
                // markup, as in a DOCTYPE with an internal subset, does not pass.
                if (c == '>') {
                    state_ = State::Content;
                }
                return c != '<';
            case State::Reference:
                if (c == ';') {
                    state_ = after_reference_;
                    // reference_ counts the characters since the '&', so "&;" fails with 0. For
                    // "&#65;" it is 1 at the '#', the one place where that sign is allowed, and 3
                    // at the ';'.
                    return reference_ > 0;
                }
                ++reference_;
                return reference_ <= 32 && (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                                            (c == '#' && reference_ == 1));
        }
        return false;
    }

    // After a start tag's name or an attribute's value: a blank, "/>" or ">".
    bool AfterName(char c) {
        if (Blank(c)) {
            state_ = State::InTag;
            return true;
        }
        if (c == '/') {
            state_ = State::SelfClose;
            return true;
        }
        if (c == '>') {
            state_ = State::Content;
            return Open();
        }
        return false;
    }

    State state_ = State::Content;
    State after_reference_ = State::Content;
    int reference_ = 0;
    char quote_ = '"';
    std::string name_;
    std::vector<std::string> open_;
    bool root_done_ = false;
};

// One entry of the central directory. packed is the length of the data in the archive, size its
// length once unpacked, and offset the position of the local header. These three are 64 bits wide
// because ZIP64 values may replace the 32-bit ones.
struct Member {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packed = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// Inflates (or reads, when stored) a member's data, checks its size and CRC-32, and its XML.
bool CheckData(int fd, std::uint64_t start, std::uint64_t end, const Member& member) {
    // Other parts are checked by size and CRC-32 alone.
    const bool xml = member.name.ends_with(".xml") || member.name.ends_with(".rels");
    XmlCheck check;
    std::vector<unsigned char> in(kChunk);
    std::vector<unsigned char> out(kChunk);
    z_stream z{};
    // Negative window bits select raw deflate, the form ZIP uses, with no zlib header or trailer.
    // Once this has succeeded, the function must reach inflateEnd, so the loops below break
    // instead of returning.
    if (member.method == Z_DEFLATED && inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t produced = 0;
    std::uint64_t offset = start;
    // A stored member has no end mark of its own, so it counts as ended from the start and the
    // final test can be the same for both methods.
    bool ended = member.method != Z_DEFLATED;
    bool ok = true;
    while (ok && offset < end) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - offset));
        if (!ReadAt(fd, offset, in.data(), n)) {
            ok = false;
            break;
        }
        offset += n;
        // Takes unpacked bytes in file order, as both the CRC and the XML state depend on what
        // came before. False means that the XML is broken.
        auto take = [&](const unsigned char* data, std::size_t size) {
            crc = crc32(crc, data, static_cast<uInt>(size));
            produced += size;
            return !xml || check.Feed({reinterpret_cast<const char*>(data), size});
        };
        if (member.method != Z_DEFLATED) {
            ok = take(in.data(), n);
            continue;
        }
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(n);
        // One input chunk can fill the output buffer many times over, so inflate is called until
        // the input is used up or the stream ends.
        while (ok && z.avail_in > 0 && !ended) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                ok = false;
                break;
            }
            ok = take(out.data(), out.size() - z.avail_out);
            ended = result == Z_STREAM_END;
        }
        // Data past the end of the deflate stream, within the member's size, is no member's.
        ok = ok && (!ended || z.avail_in == 0);
    }
    if (member.method == Z_DEFLATED) {
        // What is left in the window once the input is all in.
        while (ok && !ended) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            const int result = inflate(&z, Z_NO_FLUSH);
            // With no input left, Z_OK is acceptable only if the output buffer was filled, since
            // more may then be waiting. Output that stops short of a full buffer without
            // Z_STREAM_END means that the stream was cut.
            if (result != Z_STREAM_END && (result != Z_OK || z.avail_out != 0)) {
                ok = false;  // the stream breaks off
                break;
            }
            const std::size_t size = out.size() - z.avail_out;
            crc = crc32(crc, out.data(), static_cast<uInt>(size));
            produced += size;
            ok = !xml || check.Feed({reinterpret_cast<const char*>(out.data()), size});
            ended = result == Z_STREAM_END;
        }
        inflateEnd(&z);
    }
    return ok && ended && produced == member.size && crc == member.crc &&
           (!xml || check.Complete());
}

}  // namespace

// Returns true with problem emptied, or false with the reason in it. sheets is the number of
// worksheets that must be present, numbered from 1; further parts in the archive are checked as
// well but are not held against it.
bool ReadBackWorkbook(const std::string& path, std::size_t sheets, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // The message is made before close, which could change errno.
        problem = std::string("не открывается: ") + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // Closes the descriptor on each of the returns below; the failure branch above does it by hand
    // because this object does not exist yet.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const auto file_size = static_cast<std::uint64_t>(st.st_size);

    // The end of the central directory: the last record that fits, its comment to the end.
    problem = "нет оглавления архива";
    // The end record has 22 fixed bytes and a comment of up to 65535, so it must start within the
    // last 65557 bytes.
    const std::uint64_t tail = std::min<std::uint64_t>(file_size, 22 + 0xFFFF);
    std::vector<unsigned char> end(tail);
    if (tail < 22 || !ReadAt(fd, file_size - tail, end.data(), tail)) {
        return false;
    }
    std::uint64_t eocd = 0;
    bool found = false;
    // Goes backwards from the last place where 22 bytes fit. The signature could also occur by
    // chance, so the comment length must reach exactly to the end of the file. In a file of 100000
    // bytes without a comment, tail is 65557, i is 65535 and eocd becomes 99978.
    for (std::uint64_t i = tail - 22 + 1; i-- > 0;) {
        if (Le(&end[i], 4) == kEndOfDirectory && i + 22 + Le(&end[i + 20], 2) == tail) {
            eocd = file_size - tail + i;
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    const unsigned char* e = &end[eocd - (file_size - tail)];
    std::uint64_t count = Le(e + 10, 2);
    std::uint64_t directory_size = Le(e + 12, 4);
    std::uint64_t directory = Le(e + 16, 4);
    std::uint64_t directory_end = eocd;
    if (Le(e + 4, 2) != 0 || Le(e + 6, 2) != 0 || Le(e + 8, 2) != count) {
        return false;  // spanned archives are none of ours
    }
    // A field with all bits set means that the real value is in the ZIP64 end record. Its locator
    // takes the 20 bytes right before the ordinary end record and gives the record's offset in the
    // file. The directory then has to end at the ZIP64 record, so directory_end moves there.
    if (count == 0xFFFF || directory_size == 0xFFFFFFFF || directory == 0xFFFFFFFF) {
        unsigned char locator[20];
        unsigned char record[56];
        if (eocd < 20 || !ReadAt(fd, eocd - 20, locator, sizeof locator) ||
            Le(locator, 4) != kZip64Locator) {
            return false;
        }
        directory_end = Le(locator + 8, 8);
        if (directory_end + 56 > eocd || !ReadAt(fd, directory_end, record, sizeof record) ||
            Le(record, 4) != kZip64EndOfDirectory) {
            return false;
        }
        count = Le(record + 32, 8);
        directory_size = Le(record + 40, 8);
        directory = Le(record + 48, 8);
    }
    // The directory must run right up to the end record, with no gap. Offsets count from the start
    // of the file, so an archive with other data put before it does not pass. The limit of 64 MiB
    // bounds the allocation that follows.
    if (directory + directory_size != directory_end || directory_size > (1u << 26)) {
        return false;
    }
    std::vector<unsigned char> cd(static_cast<std::size_t>(directory_size));
    if (!ReadAt(fd, directory, cd.data(), cd.size())) {
        return false;
    }

    std::set<std::string> names;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Set again for each entry, since the round before left the name of its own member here.
        problem = "нет оглавления архива";
        if (at + 46 > cd.size() || Le(&cd[at], 4) != kCentralHeader) {
            return false;
        }
        const unsigned char* h = &cd[at];
        Member member;
        member.method = static_cast<std::uint16_t>(Le(h + 10, 2));
        member.crc = static_cast<std::uint32_t>(Le(h + 16, 4));
        member.packed = Le(h + 20, 4);
        member.size = Le(h + 24, 4);
        const std::size_t name_length = Le(h + 28, 2);
        const std::size_t extra_length = Le(h + 30, 2);
        const std::size_t comment_length = Le(h + 32, 2);
        member.offset = Le(h + 42, 4);
        // The three lengths come from the file, so they are checked against the loaded directory
        // before the name is taken from it.
        if (at + 46 + name_length + extra_length + comment_length > cd.size()) {
            return false;
        }
        member.name.assign(reinterpret_cast<const char*>(h + 46), name_length);
        // The 64-bit values stand in the extra field, in this order, for those that are full.
        const unsigned char* x = h + 46 + name_length;
        for (std::size_t j = 0; j + 4 <= extra_length;) {
            const std::size_t id = Le(x + j, 2);
            const std::size_t size = Le(x + j + 2, 2);
            if (id == 1) {
                std::size_t k = j + 4;
                for (std::uint64_t* value : {&member.size, &member.packed, &member.offset}) {
                    if (*value == 0xFFFFFFFF && k + 8 <= j + 4 + size) {
                        *value = Le(x + k, 8);
                        k += 8;
                    }
                }
            }
            j += 4 + size;
        }
        at += 46 + name_length + extra_length + comment_length;

        problem = "повреждена часть " + member.name;
        unsigned char local[30];
        // Members must lie before the directory. The local header repeats the name, and both
        // copies have to agree; a wrong offset is caught here before any data is unpacked.
        if (member.offset + 30 > directory || !ReadAt(fd, member.offset, local, sizeof local) ||
            Le(local, 4) != kLocalHeader || Le(local + 26, 2) != name_length) {
            return false;
        }
        std::string local_name(name_length, '\0');
        if (!ReadAt(fd,
                    member.offset + 30,
                    reinterpret_cast<unsigned char*>(local_name.data()),
                    name_length) ||
            local_name != member.name) {
            return false;
        }
        // The extra field's length is taken from the local header, as it may differ from the one
        // in the directory. For "xl/workbook.xml" at offset 0, with 15 name bytes and no extra
        // field, the data starts at 45.
        const std::uint64_t start = member.offset + 30 + name_length + Le(local + 28, 2);
        // The cheap tests come first and CheckData, which reads the whole member, last. Stored
        // data must have equal packed and unpacked sizes; methods other than stored and deflated
        // are refused.
        if (start + member.packed > directory ||
            (member.method != 0 && member.method != Z_DEFLATED) ||
            (member.method == 0 && member.packed != member.size) ||
            !CheckData(fd, start, start + member.packed, member)) {
            return false;
        }
        names.insert(member.name);
    }
    // With sheets = 2 the list grows by sheet1.xml and sheet2.xml; with 0 just the two fixed parts
    // are required. Names are compared exactly, including case.
    std::vector<std::string> parts = {"[Content_Types].xml", "xl/workbook.xml"};
    for (std::size_t s = 1; s <= sheets; ++s) {
        parts.push_back("xl/worksheets/sheet" + std::to_string(s) + ".xml");
    }
    for (const std::string& part : parts) {
        if (names.count(part) == 0) {
            problem = "нет части " + part;
            return false;
        }
    }
    problem.clear();
    return true;
}

}  // namespace vindecode
