#pragma once
// Internal to engine/sceneio: the JSON reader behind scene and prefab files.
//
// A document is read in one pass into values that live in one arena: nothing is freed value by
// value, and strings without escapes point into the kept text. The reader never recurses more
// than kMaxDepth levels and never trusts the input:
//  - text that is not JSON (or not UTF-8), a string longer than kMaxStringBytes, more than
//    kMaxValues values, and a key that appears twice in one object fail with the line and column
//    where reading stopped;
//  - a number too large for a double reads as a number that is not finite, and an integer too
//    large for 64 bits as a number that is not an integer, so that the scene reader can name the
//    field that holds it;
//  - an array or object nested deeper than kMaxDepth reads as a TooDeep value (its contents are
//    skipped), which the scene reader reports for the object and field that hold it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::sceneio {

enum class JsonKind : std::uint8_t { Null, Bool, Number, String, Array, Object, TooDeep };

class JsonValue {
public:
    JsonKind kind() const { return kind_; }
    bool is_null() const { return kind_ == JsonKind::Null; }
    bool is_boolean() const { return kind_ == JsonKind::Bool; }
    bool is_number() const { return kind_ == JsonKind::Number; }
    bool is_string() const { return kind_ == JsonKind::String; }
    bool is_array() const { return kind_ == JsonKind::Array; }
    bool is_object() const { return kind_ == JsonKind::Object; }
    bool is_too_deep() const { return kind_ == JsonKind::TooDeep; }
    // A number written without fraction or exponent that fits 64 bits.
    bool is_integer() const { return kind_ == JsonKind::Number && integer_; }

    bool boolean() const { return boolean_; }
    // For every number (inf when out of range); integer() when is_integer().
    double number() const { return integer_ ? double(int_) : number_; }
    std::int64_t integer() const { return integer_ ? int_ : 0; }
    std::string_view string() const { return {text_, length_}; }

    // Arrays: elements; objects: members (each with its key()).
    std::size_t size() const { return length_; }
    const JsonValue* begin() const { return children_; }
    const JsonValue* end() const { return children_ + (IsContainer() ? length_ : 0); }
    const JsonValue& operator[](std::size_t i) const; // std::out_of_range past the end
    std::string_view key() const { return {key_, keyLength_}; }
    // The member named `key` of an object, else null.
    const JsonValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Where the value stands in the document's text (JsonDocument::SourceOf gives the text).
    std::size_t offset() const { return begin_; }
    std::size_t length() const { return end_ - begin_; }

private:
    friend class JsonDocument;
    bool IsContainer() const { return kind_ == JsonKind::Array || kind_ == JsonKind::Object; }

    union {
        const JsonValue* children_ = nullptr;
        const char* text_;
    };
    const char* key_ = nullptr;
    union {
        double number_ = 0.0;
        std::int64_t int_;
    };
    std::uint32_t length_ = 0; // string bytes, elements or members
    std::uint32_t keyLength_ = 0;
    std::uint32_t begin_ = 0, end_ = 0;
    JsonKind kind_ = JsonKind::Null;
    bool boolean_ = false;
    bool integer_ = false;
};

// Thrown by JsonDocument::Parse; `offset` is where reading stopped.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(std::string problem, std::size_t offset, int line, int column)
        : std::runtime_error(problem), offset(offset), line(line), column(column) {}
    std::size_t offset;
    int line, column;
};

class JsonDocument {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kMaxStringBytes = std::size_t{1} << 20; // 1 MiB
    static constexpr std::size_t kMaxValues = std::size_t{1} << 21;
    // Texts larger than this are refused before reading (2^32 - 1 bytes at most are addressed).
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 31;

    // Reads `text` (kept by the document); JsonSyntaxError when it is not one JSON value.
    static std::unique_ptr<JsonDocument> Parse(std::string text);
    ~JsonDocument();

    const JsonValue& root() const { return *root_; }
    const std::string& text() const { return text_; }
    std::string_view SourceOf(const JsonValue& v) const {
        return std::string_view(text_).substr(v.offset(), v.length());
    }
    // Where the first TooDeep value starts, or npos when there is none.
    std::size_t firstTooDeep() const { return tooDeep_; }
    // 1-based line and column of a byte offset of the text.
    void LineColumn(std::size_t offset, int& line, int& column) const;

private:
    JsonDocument();
    class Parser;
    std::string text_;
    std::pmr::monotonic_buffer_resource arena_;
    const JsonValue* root_ = nullptr;
    std::size_t tooDeep_ = std::string::npos;
};

} // namespace engine::sceneio
