/*
 * Parses JSON text into a tree of JsonValue records that belong to one JsonDocument. Parse moves
 * the text into the document and runs a Parser over it; Value looks at the next character and
 * picks the routine for that kind, and arrays and objects call Value again for their contents.
 * Stored values and decoded strings live in the document's arena, while strings without escapes
 * point straight into its text, so neither may be used after the document is gone. Syntax errors
 * are thrown as JsonSyntaxError with offset, line and column, and no partly built document is
 * returned.
 */
#include "engine/sceneio/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine::sceneio {

// Objects can be indexed too, giving their members in text order. The container test is needed
// beside the range test because length_ also holds the byte count of a string.
const JsonValue& JsonValue::operator[](std::size_t i) const {
    if (!IsContainer() || i >= length_) throw std::out_of_range("JsonValue: index past the end");
    return children_[i];
}

// Scans the members one by one, so the cost grows with the object. A value that is not an object
// gives null, just as a missing key does.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind_ != JsonKind::Object) return nullptr;
    for (const JsonValue& m : *this)
        if (m.key() == key) return &m;
    return nullptr;
}

// Recursive descent, at most kMaxDepth containers deep. Values of an open container collect on
// one scratch stack and move into the arena, contiguous, when the container closes.
class JsonDocument::Parser {
public:
    // begin_ and end_ depend on the text's start and begin_ copies p_, so p_ must stay declared
    // before begin_.
    explicit Parser(JsonDocument& doc)
        : doc_(doc), p_(doc.text_.data()), begin_(p_), end_(p_ + doc.text_.size()) {}

    // Accepts one value with optional whitespace around it: `1 2` fails at the 2. The root is
    // copied to the arena so that the returned pointer lasts as long as the document.
    const JsonValue* Run() {
        SkipSpace();
        JsonValue root = Value(0);
        SkipSpace();
        if (p_ != end_) Fail("unexpected text after the end of the document");
        auto* stored =
            static_cast<JsonValue*>(doc_.arena_.allocate(sizeof(JsonValue), alignof(JsonValue)));
        *stored = root;
        return stored;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const { FailAt(problem, p_); }
    // Line and column are worked out here, on failure, so normal parsing need not count newlines.
    [[noreturn]] void FailAt(const std::string& problem, const char* at) const {
        const std::size_t offset = std::size_t(at - begin_);
        int line = 0, column = 0;
        doc_.LineColumn(offset, line, column);
        throw JsonSyntaxError(problem, offset, line, column);
    }
    // Describes the next character for an error message. Bytes outside printable ASCII are shown
    // in hex, so a tab reads as byte 0x09.
    std::string Seen() const {
        if (p_ == end_) return "the end of the text";
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c >= 0x20 && c < 0x7f) return std::string("'") + char(c) + "'";
        static const char* hex = "0123456789abcdef";
        return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
    }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Records the start offset; Close later records the offset just past the last character. In
    // `[1, 23]` the 23 runs from 4 to 6.
    JsonValue Make(JsonKind kind, const char* start) const {
        JsonValue v;
        v.kind_ = kind;
        v.begin_ = std::uint32_t(start - begin_);
        return v;
    }
    void Close(JsonValue& v) const { v.end_ = std::uint32_t(p_ - begin_); }

    // Callers skip whitespace first, so p_ must already be at the value's first character.
    JsonValue Value(int depth) {
        if (p_ == end_) Fail("expected a value, got the end of the text");
        // Containers count as well as their contents, but keys do not: `[1,2]` makes three values.
        if (++values_ > kMaxValues)
            Fail("more than " + std::to_string(kMaxValues) + " values in one document");
        switch (*p_) {
        case '{':
        case '[':
            // The root has depth 0. If the limit were 2, the third bracket of `[[[1]]]` would
            // arrive with depth 2 and be skipped.
            if (depth >= kMaxDepth) return SkipTooDeep();
            return *p_ == '{' ? Object(depth + 1) : Array(depth + 1);
        case '"': {
            JsonValue v = Make(JsonKind::String, p_);
            std::string_view s = String();
            v.text_ = s.data();
            v.length_ = std::uint32_t(s.size());
            Close(v);
            return v;
        }
        case 't':
            return Literal("true", JsonKind::Bool, true);
        case 'f':
            return Literal("false", JsonKind::Bool, false);
        case 'n':
            return Literal("null", JsonKind::Null, false);
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
            Fail("expected a value, got " + Seen());
        }
    }

    // Matches just the word itself. In `trueish` the rest is left at p_, and the caller refuses it
    // as unexpected text.
    JsonValue Literal(std::string_view word, JsonKind kind, bool value) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            Fail("expected a value, got " + Seen());
        JsonValue v = Make(kind, p_);
        v.boolean_ = value;
        p_ += word.size();
        Close(v);
        return v;
    }

    JsonValue Number() {
        const char* start = p_;
        JsonValue v = Make(JsonKind::Number, start);
        // Advances over a run of digits and tells whether there was at least one.
        auto digits = [&] {
            const char* from = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            return p_ != from;
        };
        if (*p_ == '-') ++p_;
        // A leading zero stands alone: `012` is read as 0, and the caller then fails on the 1.
        if (p_ != end_ && *p_ == '0') {
            ++p_;
        } else if (!digits()) {
            Fail("expected a digit, got " + Seen());
        }
        bool whole = true, negativeExponent = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            whole = false;
            if (!digits()) Fail("expected a digit after '.', got " + Seen());
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            whole = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) negativeExponent = *p_++ == '-';
            if (!digits()) Fail("expected a digit in the exponent, got " + Seen());
        }
        // Text without a fraction or exponent is kept as an exact 64-bit integer.
        // 9223372036854775808 is one too large for that, so it falls through and is stored as a
        // double; `1.0` goes there directly.
        if (whole) {
            std::int64_t i = 0;
            const auto [ip, iec] = std::from_chars(start, p_, i);
            if (iec == std::errc() && ip == p_) {
                v.int_ = i;
                v.integer_ = true;
                Close(v);
                return v;
            }
        }
        double d = 0.0;
        // from_chars does not depend on the locale, so '.' is the decimal point everywhere.
        const auto [dp, dec] = std::from_chars(start, p_, d);
        if (dec == std::errc::result_out_of_range) {
            // Too small rounds to zero; too large is kept as infinity for the reader to report.
            d = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
            if (*start == '-') d = -d;
        } else if (dec != std::errc() || dp != p_) {
            FailAt("not a number", start);
        }
        v.number_ = d;
        Close(v);
        return v;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Checks all four digits before moving p_, so an error is reported at the first of them.
    unsigned FourHex() {
        if (end_ - p_ < 4) Fail("expected four hex digits after \\u");
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) Fail("expected four hex digits after \\u");
            u = u * 16 + unsigned(h);
        }
        p_ += 4;
        return u;
    }
    // Encodes one code point in one to four bytes: 0xe9 becomes c3 a9, and 0x20ac becomes e2 82
    // ac.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xc0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += char(0xe0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        } else {
            out += char(0xf0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3f));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        }
    }
    // One UTF-8 sequence starting at p_ (a byte >= 0x80); advances past it.
    void Utf8() {
        const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const unsigned char c = b(0);
        int n = 0;
        // lo and hi bound the second byte. Narrowing them after certain lead bytes refuses
        // overlong forms (e0 80 ..), surrogates (ed a0 ..) and code points above 0x10ffff (f4 90
        // ..).
        unsigned char lo = 0x80, hi = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            n = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            n = 2;
            if (c == 0xe0) lo = 0xa0;
            if (c == 0xed) hi = 0x9f; // no surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            n = 3;
            if (c == 0xf0) lo = 0x90;
            if (c == 0xf4) hi = 0x8f;
        } else {
            Fail("ill-formed UTF-8 in a string");
        }
        // The sequence takes n + 1 bytes, so this must be known before b(1) and later bytes are
        // read.
        if (end_ - p_ <= n) Fail("ill-formed UTF-8 in a string");
        if (b(1) < lo || b(1) > hi) Fail("ill-formed UTF-8 in a string");
        for (int i = 2; i <= n; ++i)
            if (b(i) < 0x80 || b(i) > 0xbf) Fail("ill-formed UTF-8 in a string");
        p_ += n + 1;
    }

    // A string at p_ (the opening quote). Without escapes it points into the text; with them
    // the decoded bytes go to the arena.
    std::string_view String() {
        // The position of the opening quote is kept because an unclosed string is reported there,
        // not at the end of the text.
        const char* open = p_++;
        const char* start = p_;
        std::string decoded;
        bool escaped = false;
        while (true) {
            if (p_ == end_) FailAt("a string is not closed", open);
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c < 0x20) Fail("a control character in a string (write it as an escape)");
            if (c == '\\') {
                // On the first escape, the plain text read so far is copied; from then on each
                // piece must be appended to decoded as well.
                if (!escaped) decoded.assign(start, p_);
                escaped = true;
                if (++p_ == end_) FailAt("a string is not closed", open);
                const char e = *p_++;
                switch (e) {
                case '"':
                case '\\':
                case '/':
                    decoded += e;
                    break;
                case 'b':
                    decoded += '\b';
                    break;
                case 'f':
                    decoded += '\f';
                    break;
                case 'n':
                    decoded += '\n';
                    break;
                case 'r':
                    decoded += '\r';
                    break;
                case 't':
                    decoded += '\t';
                    break;
                case 'u': {
                    unsigned cp = FourHex();
                    if (cp >= 0xd800 && cp <= 0xdbff) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                            Fail("a lone UTF-16 surrogate in a string");
                        p_ += 2;
                        const unsigned low = FourHex();
                        if (low < 0xdc00 || low > 0xdfff)
                            Fail("a lone UTF-16 surrogate in a string");
                        // A surrogate pair forms one code point: d83d de00 gives 0x10000 + (0x3d
                        // << 10) + 0x200 = 0x1f600.
                        cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                    } else if (cp >= 0xdc00 && cp <= 0xdfff) {
                        Fail("a lone UTF-16 surrogate in a string");
                    }
                    AppendUtf8(decoded, cp);
                    break;
                }
                default:
                    // Steps back so that the error points at the unknown letter.
                    --p_;
                    Fail("unknown escape '\\" + std::string(1, e) + "' in a string");
                }
            } else {
                const char* from = p_;
                if (c >= 0x80)
                    Utf8();
                else
                    ++p_;
                if (escaped) decoded.append(from, p_);
            }
            if (std::size_t(p_ - start) > kMaxStringBytes)
                FailAt("a string longer than " + std::to_string(kMaxStringBytes) + " bytes", open);
        }
        const char* close = p_++;
        if (!escaped) return {start, std::size_t(close - start)};
        char* stored = static_cast<char*>(doc_.arena_.allocate(decoded.size() + 1, 1));
        std::memcpy(stored, decoded.data(), decoded.size());
        stored[decoded.size()] = '\0';
        return {stored, decoded.size()};
    }

    // Stores the values collected since `mark` in the arena.
    const JsonValue* Store(std::size_t mark, std::uint32_t& count) {
        // Everything above mark belongs to the container being closed, because nested containers
        // have already removed their own values.
        const std::size_t n = scratch_.size() - mark;
        if (n > std::numeric_limits<std::uint32_t>::max()) Fail("too many values in one container");
        count = std::uint32_t(n);
        if (n == 0) return nullptr;
        auto* out = static_cast<JsonValue*>(
            doc_.arena_.allocate(n * sizeof(JsonValue), alignof(JsonValue)));
        std::copy(scratch_.begin() + std::ptrdiff_t(mark), scratch_.end(), out);
        // Drops the moved values, so the enclosing container's values are on top again.
        scratch_.resize(mark);
        return out;
    }

    // For `[1,[2,3]]` the stack holds 1, then 1 2 3. Closing the inner array moves 2 and 3 to the
    // arena, and the inner array itself is pushed beside the 1 before the outer one closes.
    JsonValue Array(int depth) {
        JsonValue v = Make(JsonKind::Array, p_);
        ++p_;
        const std::size_t mark = scratch_.size();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            // After a comma a value must follow, so `[1,]` fails at the bracket.
            while (true) {
                SkipSpace();
                scratch_.push_back(Value(depth));
                SkipSpace();
                if (p_ != end_ && *p_ == ',') {
                    ++p_;
                    continue;
                }
                if (p_ != end_ && *p_ == ']') {
                    ++p_;
                    break;
                }
                Fail("expected ',' or ']' in an array, got " + Seen());
            }
        }
        v.children_ = Store(mark, v.length_);
        Close(v);
        return v;
    }

    // Works like Array, with each value carrying its key. A comma must be followed by another key,
    // so `{"a":1,}` is refused.
    JsonValue Object(int depth) {
        JsonValue v = Make(JsonKind::Object, p_);
        ++p_;
        const std::size_t mark = scratch_.size();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            while (true) {
                SkipSpace();
                if (p_ == end_ || *p_ != '"') Fail("expected a key string, got " + Seen());
                const char* keyAt = p_;
                const std::string_view key = String();
                SkipSpace();
                if (p_ == end_ || *p_ != ':') Fail("expected ':' after a key, got " + Seen());
                ++p_;
                SkipSpace();
                JsonValue member = Value(depth);
                // The key is held as a pointer and length without a copy; its bytes are in the
                // text or the arena, which both outlast the parser.
                member.key_ = key.data();
                member.keyLength_ = std::uint32_t(key.size());
                // The push must come first, as CheckDuplicate looks at the top of the stack.
                scratch_.push_back(member);
                CheckDuplicate(mark, keyAt);
                SkipSpace();
                if (p_ != end_ && *p_ == ',') {
                    ++p_;
                    continue;
                }
                if (p_ != end_ && *p_ == '}') {
                    ++p_;
                    break;
                }
                Fail("expected ',' or '}' in an object, got " + Seen());
            }
        }
        // Marks are reused: an object that is the first value inside another has the same mark as
        // the outer one. A set left behind would make the outer object report keys it does not
        // have.
        keySets_.erase(mark);
        v.children_ = Store(mark, v.length_);
        Close(v);
        return v;
    }

    // The member just added must not repeat a key of its object: a second value would silently
    // replace (or be hidden by) the first. Objects with many keys are checked through a set.
    void CheckDuplicate(std::size_t mark, const char* keyAt) {
        const std::size_t n = scratch_.size() - mark;
        const std::string_view key = scratch_.back().key();
        bool duplicate = false;
        // A short scan needs no allocation. The loop stops before the last entry, which is the new
        // member itself.
        if (n <= 32) {
            for (std::size_t i = mark; i + 1 < scratch_.size() && !duplicate; ++i)
                duplicate = scratch_[i].key() == key;
        } else {
            // At the 33rd member the set is built from the 32 before it, then this key is
            // inserted. A failed insert means the key was already there.
            auto& keys = KeySet(mark);
            duplicate = !keys.insert(key).second;
        }
        if (duplicate)
            FailAt("the key \"" + std::string(key) + "\" appears twice in one object", keyAt);
    }
    // The keys of the object whose members start at `mark` (built when it passes 32 keys).
    std::unordered_set<std::string_view>& KeySet(std::size_t mark) {
        // The set holds views of the key bytes, not of scratch_ entries, so it stays valid when
        // scratch_ grows.
        auto [it, fresh] = keySets_.try_emplace(mark);
        if (fresh)
            for (std::size_t i = mark; i + 1 < scratch_.size(); ++i)
                it->second.insert(scratch_[i].key());
        return it->second;
    }

    // A container past the depth limit: skipped (strings respected) without recursion.
    JsonValue SkipTooDeep() {
        // The result is a TooDeep value that keeps its place and text range, so parsing goes on
        // after it.
        JsonValue v = Make(JsonKind::TooDeep, p_);
        // Keeps the offset of the first such container; npos means none has been met.
        if (doc_.tooDeep_ == std::string::npos) doc_.tooDeep_ = v.begin_;
        const char* open = p_;
        // The opening bracket is read by the loop itself, so level is 1 after the first step and
        // returns to 0 at the matching close.
        std::size_t level = 0;
        while (p_ != end_) {
            const char c = *p_++;
            if (c == '"') {
                // A backslash skips the character after it too, so an escaped quote does not end
                // the string. Brackets inside strings are therefore not counted.
                while (p_ != end_ && *p_ != '"')
                    p_ += (*p_ == '\\' && end_ - p_ > 1) ? 2 : 1;
                if (p_ == end_) break;
                ++p_;
            } else if (c == '[' || c == '{') {
                ++level;
            } else if (c == ']' || c == '}') {
                if (--level == 0) {
                    Close(v);
                    return v;
                }
            }
        }
        FailAt("an array or object is not closed", open);
    }

    JsonDocument& doc_;
    const char* p_;
    const char* begin_;
    const char* end_;
    // Shared by all open containers, each owning the part from its mark upwards.
    std::vector<JsonValue> scratch_;
    // Total over the whole document, checked against kMaxValues.
    std::size_t values_ = 0;
    // Keyed by an object's mark in scratch_; entries exist just for open objects with more than 32
    // members.
    std::unordered_map<std::size_t, std::unordered_set<std::string_view>> keySets_;
};

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;

// The text is moved in before the parser is made, because the parser and the finished strings
// point into text_. It must not change afterwards.
std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    doc->text_ = std::move(text);
    if (doc->text_.size() > kMaxTextBytes)
        throw JsonSyntaxError("the text is larger than " + std::to_string(kMaxTextBytes) + " bytes",
                              0, 1, 1);
    Parser parser(*doc);
    doc->root_ = parser.Run();
    return doc;
}

void JsonDocument::LineColumn(std::size_t offset, int& line, int& column) const {
    // An offset past the end is treated as the end.
    offset = std::min(offset, text_.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = int(offset - lineStart) + 1;
}

} // namespace engine::sceneio
