#include "game/persistence/StoredDocument.h"

#include <utility>
#include <vector>

namespace Vexa {

namespace {

using Json = nlohmann::ordered_json;

// Whether `text` ends with digits outside any string: its last token is a number that the end of
// the text, not a delimiter, finished.
bool EndsInNumber(std::string_view text) {
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (!inString) {
            inString = c == '"';
        } else if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inString = false;
        }
    }
    return !inString && !text.empty() && text.back() >= '0' && text.back() <= '9';
}

// Builds the document from the parser's events, keeping the part read before a failure. A number
// is held back until the next event shows that it ended.
class PartialBuilder final : public nlohmann::json_sax<Json> {
public:
    PartialBuilder(std::string_view text, StoredDocument& out) : text_(text), out_(out) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Hold(value); }
    bool number_unsigned(number_unsigned_t value) override { return Hold(value); }
    bool number_float(number_float_t value, const string_t& /*text*/) override {
        return Hold(value);
    }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
    bool key(string_t& name) override {
        Release();
        key_ = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& error) override {
        // The parser counts the end of the input as one more character.
        const bool cutNumber = held_ && position > text_.size() && EndsInNumber(text_);
        if (!cutNumber)
            Release();
        out_.error = error.what();
        return false;
    }

    // After a complete parse: a lone number is the whole document.
    void Finish() { Release(); }

private:
    bool Hold(Json number) {
        Release();
        held_ = std::move(number);
        return true;
    }
    void Release() {
        if (held_) {
            Place(std::move(*held_));
            held_.reset();
        }
    }
    bool Put(Json value) {
        Release();
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        Release();
        if (open_.size() >= kMaxStoredDepth) {
            out_.error = "nested deeper than " + std::to_string(kMaxStoredDepth) + " levels";
            return false;
        }
        open_.push_back(&Place(std::move(container)));
        return true;
    }
    bool Close() {
        Release();
        open_.pop_back();
        return true;
    }
    // The open containers stay where they are: only the innermost one grows.
    Json& Place(Json value) {
        if (open_.empty()) {
            out_.json = std::move(value);
            return out_.json;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        Json& member = parent[key_];
        member = std::move(value);
        return member;
    }

    std::string_view text_;
    StoredDocument& out_;
    std::vector<Json*> open_;
    std::string key_;
    std::optional<Json> held_;
};

} // namespace

StoredDocument ParseStoredText(std::string_view text) {
    StoredDocument document;
    PartialBuilder builder(text, document);
    if (Json::sax_parse(text.begin(), text.end(), &builder))
        builder.Finish();
    return document;
}

} // namespace Vexa
