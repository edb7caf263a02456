// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the report, as the tool feeds it a file's first
// bytes, and checks what must hold for any input: the report's shape, and
// that every printed value is the big-endian word at its place in the input.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dol.hpp"
#include "report.hpp"

namespace {

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "report broken: %s\n", what);
        std::abort();
    }
}

// The word at `offset` of the input, big-endian; bytes past its end are zero.
std::uint32_t word_at(const std::uint8_t *data, std::size_t size, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = offset; i < offset + 4; i++) {
        word = (word << 8) | (i < size ? data[i] : 0U);
    }
    return word;
}

class report_reader {
  public:
    explicit report_reader(const std::string &text) : text_{text} {}

    // The next line, without its line end; the last line has none.
    std::string line()
    {
        require(pos_ < text_.size(), "the report ends early");
        const std::size_t end = text_.find('\n', pos_);
        std::string line = text_.substr(pos_, end - pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        return line;
    }

    void expect(const std::string &wanted) { require(line() == wanted, wanted.c_str()); }

    // A line `before` + eight lower-case hexadecimal digits.
    std::uint32_t hex(const char *before) { return number(before, "0123456789abcdef", 16, ""); }

    // A line `before` + a decimal number + `after`.
    std::uint32_t decimal(const char *before, const char *after)
    {
        return number(before, "0123456789", 10, after);
    }

    bool at_end() const { return pos_ == text_.size(); }

  private:
    std::uint32_t number(const char *before, const char *digits, int base, const char *after)
    {
        const std::string got = line();
        const std::size_t lead = std::strlen(before);
        const std::size_t tail = std::strlen(after);
        require(got.size() > lead + tail && got.compare(0, lead, before) == 0 &&
                    got.compare(got.size() - tail, tail, after) == 0,
                before);
        const std::string number = got.substr(lead, got.size() - lead - tail);
        require(number.find_first_not_of(digits) == std::string::npos, "digits only");
        require(base == 10 || number.size() == 8, "eight hexadecimal digits");
        require(base == 16 || number.size() == 1 || number[0] != '0', "no leading zero");
        return static_cast<std::uint32_t>(std::stoull(number, nullptr, base));
    }

    std::string text_;
    std::size_t pos_ = 0;
};

// One slot: "  unused", or the three lines of its words, which must be the
// input's words at its offset, address and size.
void check_slot(report_reader &report, const std::uint8_t *data, std::size_t size, const char *index,
                std::size_t offs_at, std::size_t addr_at, std::size_t size_at)
{
    report.expect(index);
    const std::uint32_t offs = word_at(data, size, offs_at);
    const std::uint32_t addr = word_at(data, size, addr_at);
    const std::uint32_t bytes = word_at(data, size, size_at);
    if (offs == 0 || addr == 0 || bytes == 0) {
        report.expect("  unused");
        return;
    }
    require(report.hex("  file offset = 0x") == offs, "file offset");
    require(report.hex("  mem address = 0x") == addr, "mem address");
    require(report.decimal("  size = ", " bytes") == bytes, "size");
}

// The report as the tool gathers it. It fits the buffer, so no write is
// made: the descriptor is none, and a write would fail.
std::string report_of(const dol_hdr_t &dol_hdr)
{
    output out{};
    put_report(out, "fuzz.dol", dol_hdr);
    require(!out.failed, "the report fits the buffer");
    return {out.bytes.data(), out.used};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text = report_of(header_from_bytes(data, size));
    require(!text.empty() && text.back() == ' ', "the report ends in a blank, with no line end");
    report_reader report{text};

    report.expect("Filename: fuzz.dol");
    report.expect("");
    report.expect(".text");
    for (std::size_t i = 0; i < dol_text_slots; i++) {
        const std::string index = " section[" + std::to_string(i) + "]";
        check_slot(report, data, size, index.c_str(), 0x00 + 4 * i, 0x48 + 4 * i, 0x90 + 4 * i);
    }
    report.expect("");
    report.expect(".data");
    for (std::size_t i = 0; i < dol_data_slots; i++) {
        const std::string index = std::string{" section["} + (i < 10 ? " " : "") + std::to_string(i) + "]";
        check_slot(report, data, size, index.c_str(), 0x1C + 4 * i, 0x64 + 4 * i, 0xAC + 4 * i);
    }
    report.expect("");
    report.expect(".bss");
    require(report.hex(" mem address = 0x") == word_at(data, size, 0xD8), "bss address");
    require(report.decimal(" size = ", " bytes") == word_at(data, size, 0xDC), "bss size");
    report.expect("");
    report.expect("entry point");
    require(report.hex(" mem address = 0x") == word_at(data, size, 0xE0), "entry point");
    report.expect("");
    report.expect("padding");

    // Two lines of closing words, each led by a blank: four words, then three
    // each followed by a blank, with no line end after the last.
    std::string words;
    for (std::size_t i = 0; i < dol_padding_words; i++) {
        char word[10];
        std::snprintf(word, sizeof word, "%08" PRIx32 "%s", word_at(data, size, 0xE4 + 4 * i),
                      i == 3 ? "" : " ");
        words += i % 4 == 0 ? std::string{" "} + word : word;
        if (i == 3) {
            report.expect(words);
            words.clear();
        }
    }
    report.expect(words);
    require(report.at_end(), "the report ends after the closing words");
    return 0;
}
