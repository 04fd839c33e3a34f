#include "rules.h"

#include <algorithm>
#include <cstring>

namespace vin {

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(Text text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

// The high bit of each of eight bytes.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

bool FromUtf8(std::string_view bytes, std::u32string& out) {
    // At most one code point per byte: written in place, then cut to what was written.
    out.resize(bytes.size());
    char32_t* const begin = out.data();
    char32_t* o = begin;
    const auto done = [&](bool valid) {
        out.resize(static_cast<std::size_t>(o - begin));
        return valid;
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Eight bytes of ASCII at a time.
        std::uint64_t eight = 0;
        while (bytes.size() - i >= sizeof eight &&
               (std::memcpy(&eight, bytes.data() + i, sizeof eight), (eight & kHighBits) == 0)) {
            for (std::size_t k = 0; k < sizeof eight; ++k) {
                o[k] = static_cast<unsigned char>(bytes[i + k]);
            }
            o += sizeof eight;
            i += sizeof eight;
        }
        if (i == bytes.size()) {
            break;
        }
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            *o++ = b0;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07;
            min = 0x10000;
        } else {
            return done(false);
        }
        if (bytes.size() - i <= extra) {
            return done(false);
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) {
                return done(false);
            }
            c = (c << 6) | (b & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return done(false);
        }
        *o++ = c;
        i += extra + 1;
    }
    return done(true);
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char ch : utf8) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

void AppendRendered(std::string& out, const Caption& caption) {
    switch (caption.form) {
        case Form::Plain: {
            out.append(caption.text);
            const std::size_t length = CodePoints(caption.text);
            if (caption.width > length) {
                out.append(caption.width - length, ' ');
            }
            break;
        }
        case Form::Keyed:
            out.push_back('"');
            out.append(caption.key);
            out.append("\" = ");
            out.append(caption.text);
            break;
        case Form::Quoted:
            out.push_back('"');
            out.append(caption.key);
            out.push_back('"');
            break;
        case Form::Piece:
            for (char32_t c : caption.piece) {
                AppendUtf8(out, c);
            }
            break;
    }
}

std::string Render(const Caption& caption) {
    std::string out;
    AppendRendered(out, caption);
    return out;
}

namespace {

void RunStep(const Step& step, Text text, Result& result) {
    switch (step.kind) {
        case StepKind::EitherOr: {
            const Text piece = Cut(text, step.window);
            Caption caption = Caption::NoData();
            for (const Entry& entry : step.entries) {
                if (Matches(piece, entry.key)) {
                    caption = entry.caption;
                    break;
                }
            }
            result.labels[step.label] = caption;
            break;
        }
        case StepKind::ResetAndOverwrite: {
            const Text piece = Cut(text, step.window);
            result.labels[step.label] = Caption::NoData();
            for (const Entry& entry : step.entries) {
                if (Matches(piece, entry.key)) {
                    result.labels[step.label] = entry.caption;
                }
            }
            break;
        }
        case StepKind::RawPiece:
            result.labels[step.label] = Caption::OfPiece(Cut(text, step.window));
            break;
        case StepKind::ModelBlock: {
            for (LabelIndex label : step.block) {
                result.labels[label] = Caption::NoData();
            }
            // Rules mostly share their first window: cut and pack its piece once.
            Window window{};
            std::size_t length = 0;
            std::uint64_t packed = kUnpackable;
            for (const ModelRule& rule : step.rules) {
                const Condition& first = rule.first;
                if (first.window.start != window.start || first.window.length != window.length) {
                    window = first.window;
                    const Text piece = Cut(text, window);
                    length = piece.size();
                    packed = Packed(piece);
                }
                if (length != first.key.size() || packed != first.packed) {
                    continue;
                }
                if (rule.second.HoldsFor(text)) {
                    for (std::size_t i = 0; i < kBlock; ++i) {
                        result.labels[step.block[i]] = Caption::Of(rule.texts[i], rule.widths[i]);
                    }
                }
            }
            break;
        }
    }
}

// Whether Packed(key) == Packed(piece) exactly when Matches(piece, key): at most eight
// characters, each ASCII and not NUL (Packed of a piece is kUnpackable for anything else, and
// distinct such keys pack to distinct numbers).
bool PacksExactly(std::string_view key) {
    if (key.size() > 8) {
        return false;
    }
    for (char c : key) {
        if (c == 0 || static_cast<unsigned char>(c) > 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

void RunSteps(std::span<const Step> steps, Text text, Result& result) {
    for (const Step& step : steps) {
        RunStep(step, text, result);
    }
}

StepIndex::StepIndex(std::span<const Step> steps) : steps_(steps) {
    for (const Step& step : steps) {
        Indexed& indexed = indexed_.emplace_back();
        indexed.step = &step;
        switch (step.kind) {
            case StepKind::EitherOr:
            case StepKind::ResetAndOverwrite:
                indexed.packs = true;
                for (const Entry& entry : step.entries) {
                    indexed.packs = indexed.packs && PacksExactly(entry.key);
                    indexed.keys.push_back(Packed(entry.key));
                }
                break;
            case StepKind::RawPiece:
                break;
            case StepKind::ModelBlock:
                indexed.packs = step.rules.size() <= UINT16_MAX;
                for (std::size_t r = 0; r < step.rules.size() && indexed.packs; ++r) {
                    const Condition& first = step.rules[r].first;
                    // A key as long as its window, as At() makes them (RunSteps never lets a
                    // first condition without a window hold; such a step is run as it stands).
                    indexed.packs = first.window.length > 0 && PacksExactly(first.key) &&
                                    first.packed == Packed(first.key) &&
                                    first.key.size() == first.window.length;
                    Group* group = nullptr;
                    for (Group& g : indexed.groups) {
                        if (g.window.start == first.window.start &&
                            g.window.length == first.window.length) {
                            group = &g;
                        }
                    }
                    if (group == nullptr) {
                        group = &indexed.groups.emplace_back();
                        group->window = first.window;
                    }
                    group->rules.push_back(static_cast<std::uint16_t>(r));
                }
                for (Group& group : indexed.groups) {
                    std::stable_sort(group.rules.begin(),
                                     group.rules.end(),
                                     [&step](std::uint16_t a, std::uint16_t b) {
                                         return step.rules[a].first.packed <
                                                step.rules[b].first.packed;
                                     });
                    std::size_t bits = 1;
                    while ((std::size_t{1} << bits) < 2 * group.rules.size()) {
                        ++bits;
                    }
                    group.buckets.resize(std::size_t{1} << bits);
                    group.shift = static_cast<unsigned>(64 - bits);
                    for (std::size_t i = 0; i < group.rules.size(); ++i) {
                        const std::uint64_t packed = step.rules[group.rules[i]].first.packed;
                        Bucket& bucket = group.buckets[BucketOf(group, packed)];
                        if (bucket.count == 0) {
                            bucket = {packed, static_cast<std::uint16_t>(i), 0};
                        }
                        ++bucket.count;
                    }
                }
                break;
        }
    }
}

std::size_t StepIndex::BucketOf(const Group& group, std::uint64_t packed) {
    const std::size_t mask = group.buckets.size() - 1;
    auto i = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> group.shift);
    while (group.buckets[i].count != 0 && group.buckets[i].packed != packed) {
        i = (i + 1) & mask;
    }
    return i;
}

void StepIndex::Run(Text text, Result& result) const {
    for (const Indexed& indexed : indexed_) {
        const Step& step = *indexed.step;
        if (!indexed.packs) {
            RunStep(step, text, result);
            continue;
        }
        switch (step.kind) {
            case StepKind::EitherOr: {
                const std::uint64_t packed = Packed(Cut(text, step.window));
                Caption caption = Caption::NoData();
                for (std::size_t i = 0; i < indexed.keys.size(); ++i) {
                    if (indexed.keys[i] == packed) {
                        caption = step.entries[i].caption;
                        break;
                    }
                }
                result.labels[step.label] = caption;
                break;
            }
            case StepKind::ResetAndOverwrite: {
                const std::uint64_t packed = Packed(Cut(text, step.window));
                result.labels[step.label] = Caption::NoData();
                for (std::size_t i = 0; i < indexed.keys.size(); ++i) {
                    if (indexed.keys[i] == packed) {
                        result.labels[step.label] = step.entries[i].caption;
                    }
                }
                break;
            }
            case StepKind::RawPiece:
                RunStep(step, text, result);
                break;
            case StepKind::ModelBlock:
                RunModelBlock(indexed, text, result);
                break;
        }
    }
}

void StepIndex::RunModelBlock(const Indexed& indexed, Text text, Result& result) const {
    const Step& step = *indexed.step;
    for (LabelIndex label : step.block) {
        result.labels[label] = Caption::NoData();
    }
    // The rules whose first condition holds, from every group, in their order.
    constexpr std::size_t kMost = 64;
    std::array<std::uint16_t, kMost> matching;  // only the first `count` are read
    std::size_t count = 0;
    for (const Group& group : indexed.groups) {
        const std::uint64_t packed = Packed(Cut(text, group.window));
        if (packed == kUnpackable) {
            continue;
        }
        const Bucket& bucket = group.buckets[BucketOf(group, packed)];
        if (bucket.count == 0) {
            continue;
        }
        if (count + bucket.count > kMost) {
            RunStep(step, text, result);  // more than this many: the plain way
            return;
        }
        for (std::size_t i = 0; i < bucket.count; ++i) {
            matching[count++] = group.rules[bucket.begin + i];
        }
    }
    std::sort(matching.begin(), matching.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t m = 0; m < count; ++m) {
        const ModelRule& rule = step.rules[matching[m]];
        if (rule.second.HoldsFor(text)) {
            for (std::size_t i = 0; i < kBlock; ++i) {
                result.labels[step.block[i]] = Caption::Of(rule.texts[i], rule.widths[i]);
            }
        }
    }
}

}  // namespace vin
