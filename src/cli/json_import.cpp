/*
 * Turns a JSON array of objects into rows under a header, working from the parser's events with no
 * tree built. One event class serves two passes over the text: the first adds each new name to the
 * header, the second fills a row per object and hands it to a sink. A depth count places each
 * event: 0 outside the array, 1 inside it, 2 inside an entry. A name the second pass does not find
 * in its header is dropped without a message.
 */
#include "cli/json_import.h"

#include "cli/account_fields.h"
#include "cli/terminal_text.h"

#include <nlohmann/json.hpp>

namespace {

// The parser's own buffers are freed through the wiping allocator.
using SecretJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, SecretString, bool,
                                        std::int64_t, std::uint64_t, double, WipingAllocator>;

// Names past this many are no export of ours.
constexpr size_t kMostNames = 64;

// Read with the parser's events, one object at a time: a tree of a hostile
// file of millions of empty objects would take gigabytes.
class RowEvents : public nlohmann::json_sax<SecretJson> {
  public:
    // `header` is kept by reference, so it has to outlive the parse. With `collect` set the sink
    // is never called and may be null.
    RowEvents(CsvRow& header, bool collect, CsvRowSink sink, void* context)
        : header_(header), collect_(collect), sink_(sink), context_(context) {}

    bool null() override { return Value(SecretString()); }
    bool boolean(bool value) override { return Value(SecretString(value ? "true" : "false")); }
    bool number_integer(number_integer_t value) override {
        return Value(SecretString(std::to_string(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Value(SecretString(std::to_string(value)));
    }
    bool number_float(number_float_t, const string_t& text) override { return Value(text); }
    bool string(string_t& value) override { return Value(value); }
    bool binary(binary_t&) override { return Fail("a value is not a text"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0)
            return Fail("not an array of accounts");
        if (depth_++ != 1) // inside an entry, counted already
            return Fail("entry " + std::to_string(entry_) + ": a value is not a text");
        ++entry_;
        given_.assign(header_.cells.size(), false);
        row_ = CsvRow();
        row_.line = static_cast<unsigned>(entry_);
        // Every cell is made beforehand, so a name the object lacks leaves an empty text and the
        // row keeps the header's width.
        if (!collect_)
            row_.cells.assign(header_.cells.size(), CsvCell{SecretString(), row_.line});
        return true;
    }
    bool key(string_t& name) override {
        column_ = -1;
        for (size_t c = 0; c < header_.cells.size(); ++c)
            if (header_.cells[c].text == name)
                column_ = static_cast<int>(c);
        if (column_ < 0 && collect_) {
            // The field names put in first count too: with five of them, 59 others fit and the
            // next is refused.
            if (header_.cells.size() >= kMostNames)
                return Fail("more than " + std::to_string(kMostNames) + " different names");
            column_ = static_cast<int>(header_.cells.size());
            header_.cells.push_back({name, 0});
            // Grows along with the header, or the lookup below would run past its end.
            given_.push_back(false);
        }
        // The parser would keep the last silently; which one was meant is
        // not ours to guess.
        if (column_ >= 0 && given_[static_cast<size_t>(column_)])
            return Fail("entry " + std::to_string(entry_) + ": \"" + TerminalSafe(name) +
                        "\" is given twice");
        if (column_ >= 0)
            given_[static_cast<size_t>(column_)] = true;
        return true;
    }
    bool end_object() override {
        --depth_;
        // The comma expression notes that it was the sink that refused, then gives false to stop
        // the parser; by that note Parse tells this from an error.
        return collect_ || sink_(row_, context_) || (stopped_ = true, false);
    }
    bool start_array(std::size_t) override {
        if (depth_++ != 0)
            return Fail("entry " + std::to_string(entry_) + ": a value is not a text");
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    // The library's own token and exception can quote the input; only the byte position goes into
    // the message.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        return Fail("not JSON (byte " + std::to_string(position) + ")");
    }
    const std::string& Error() const { return error_; }
    bool Stopped() const { return stopped_; }

  private:
    bool Value(const SecretString& text) {
        // An entry that is no object was never counted, hence the + 1: in [{}, 5] entry_ is 1 at
        // the 5, and the message says entry 2.
        if (depth_ != 2)
            return Fail(depth_ == 0
                            ? "not an array of accounts"
                            : "entry " + std::to_string(entry_ + 1) + " is not an object of texts");
        if (!collect_ && column_ >= 0)
            row_.cells[static_cast<size_t>(column_)].text = text;
        return true;
    }
    // Gives false each time, which ends the parse when a handler returns it; the first message is
    // the one kept.
    bool Fail(std::string message) {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }

    CsvRow& header_;
    bool collect_;
    CsvRowSink sink_;
    void* context_;
    CsvRow row_;
    int depth_ = 0;
    int column_ = -1;
    std::vector<bool> given_; // per column: named in this entry already
    size_t entry_ = 0;
    std::string error_;
    bool stopped_ = false;
};

bool Parse(std::string_view text, RowEvents& events, std::string& error) {
    // The parser itself: the library's sax_parse brings in its binary
    // formats, which do not build with a string of another allocator.
    auto input = nlohmann::detail::input_adapter(text.begin(), text.end());
    nlohmann::detail::parser<SecretJson, decltype(input)> parser(std::move(input), nullptr, false);
    const bool parsed = parser.sax_parse(&events, true);
    if (parsed || events.Stopped())
        return true;
    error = events.Error().empty() ? "not JSON" : events.Error();
    return false;
}

} // namespace

bool ReadJsonHeader(std::string_view text, CsvRow& header, std::string& error) {
    header = CsvRow();
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        header.cells.push_back({SecretString(FieldName(static_cast<AccountField>(f))), 0});
    RowEvents events(header, true, nullptr, nullptr);
    return Parse(text, events, error);
}

// Rows go to the sink as they are read: when the third object is broken, the first two have been
// handed over before this returns false.
bool ReadJsonRows(std::string_view text, const CsvRow& header, CsvRowSink sink, void* context,
                  std::string& error) {
    CsvRow fixed;
    fixed.cells = header.cells;
    RowEvents events(fixed, false, sink, context);
    return Parse(text, events, error);
}
