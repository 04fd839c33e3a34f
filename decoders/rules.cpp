/*
 * Turns a text into captions by running table steps, either row by row or through an index of
 * packed keys, and renders captions as UTF-8. RunStep is the plain form of every kind of step.
 * StepIndex prepares the tables once in its constructor; Run then looks up packed pieces and falls
 * back on RunStep where a step's keys do not pack. Both ways must keep the same order among
 * matching rows, because that order decides which caption stays.
 */
#include "rules.h"

#include <algorithm>

namespace vin {

void AppendRendered(std::string& out, const Caption& caption) {
    switch (caption.form) {
        case Form::Plain: {
            out.append(caption.text);
            // Width counts characters, not bytes: the no-data text has 10 characters in 19 bytes,
            // so a width of 12 adds two blanks. A text longer than its width is not cut, and the
            // test keeps the unsigned subtraction from wrapping.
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
            AppendUtf8(out, caption.piece);
            break;
    }
}

std::string Render(const Caption& caption) {
    std::string out;
    AppendRendered(out, caption);
    return out;
}

namespace {

// Each kind clears or replaces its labels even when nothing matches, so no caption from an earlier
// step is left in them. With two entries of the same key, EitherOr shows the first and
// ResetAndOverwrite the last.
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
                // A matching rule writes all six labels, empty texts included, so nothing of an
                // earlier match remains. The loop goes on because a later rule may still replace
                // this one.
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
        // A leading NUL would vanish in packing: NUL followed by A gives 0x41, the same number as
        // A alone.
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

// Keeps pointers to the steps and copies none of their tables, so the steps must outlive the index
// and stay unchanged.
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
                    // Pushed even after a key has failed to pack, so that keys[i] belongs to
                    // entries[i].
                    indexed.keys.push_back(Packed(entry.key));
                }
                break;
            case StepKind::RawPiece:
                // Leaves packs false, which makes Run hand the step to RunStep.
                break;
            case StepKind::ModelBlock:
                // Rule numbers are stored in 16 bits. Once packs turns false the loop stops with
                // the groups incomplete, and Run does not look at them.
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
                        // Adding a group can move the others in memory, so the pointer is used
                        // within this pass only.
                        group = &indexed.groups.emplace_back();
                        group->window = first.window;
                    }
                    group->rules.push_back(static_cast<std::uint16_t>(r));
                }
                for (Group& group : indexed.groups) {
                    // Brings rules with equal keys together, while the stable sort keeps their
                    // table order. Rules 0 to 3 with the keys B, A, B, A become 1, 3, 0, 2: the
                    // run for A begins at 0, the run for B at 2, each with a count of 2.
                    std::stable_sort(group.rules.begin(),
                                     group.rules.end(),
                                     [&step](std::uint16_t a, std::uint16_t b) {
                                         return step.rules[a].first.packed <
                                                step.rules[b].first.packed;
                                     });
                    // Takes the smallest power of two that is at least twice the number of rules:
                    // 5 rules need 10, so bits is 4, with 16 buckets and a shift of 60. The spare
                    // buckets matter, since a search for an unknown key ends only at an empty one.
                    // Starting at 1 keeps the shift below 64.
                    std::size_t bits = 1;
                    while ((std::size_t{1} << bits) < 2 * group.rules.size()) {
                        ++bits;
                    }
                    group.buckets.resize(std::size_t{1} << bits);
                    group.shift = static_cast<unsigned>(64 - bits);
                    for (std::size_t i = 0; i < group.rules.size(); ++i) {
                        const std::uint64_t packed = step.rules[group.rules[i]].first.packed;
                        Bucket& bucket = group.buckets[BucketOf(group, packed)];
                        // The first rule of a run claims the bucket and fixes where the run
                        // begins; the others only raise the count, which works because the run is
                        // unbroken.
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

// The top bits of the wrapped product choose the first bucket, and the search then steps forward,
// going round at the end through the mask. Building and lookup share this path, so a key is found
// where it was put. Count, not packed, marks an empty bucket.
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
                // A piece that does not pack gives kUnpackable, which no stored key equals because
                // their bytes are all ASCII, so the no-data text stays.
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
                // No break here: the last equal key must win, as in RunStep.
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
        // A group yields at most one run, since its rules all look at the same piece and a piece
        // equals one key.
        const Bucket& bucket = group.buckets[BucketOf(group, packed)];
        if (bucket.count == 0) {
            continue;
        }
        // Tested before copying, so the array cannot overflow. Only the no-data texts have been
        // written by now, and RunStep starts the whole block afresh.
        if (count + bucket.count > kMost) {
            RunStep(step, text, result);  // more than this many: the plain way
            return;
        }
        for (std::size_t i = 0; i < bucket.count; ++i) {
            matching[count++] = group.rules[bucket.begin + i];
        }
    }
    // Groups come in order of their windows' first use, not in rule order. If one gives rules 2
    // and 7 and the next gives 4, sorting makes it 2, 4, 7, so rule 7 has the last word if its
    // second condition holds.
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
