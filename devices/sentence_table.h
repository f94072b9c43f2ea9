#pragma once
// The table the text decoders dispatch by: one row per sentence word, and the one-pass search
// that finds which words of a table a line holds.
//
// A sentence is named by a word found anywhere in the line, and when a line holds several words
// the row that comes first in the table decides. Most lines a receiver sends are sentences no row
// takes; finding the words first, before any checksum is summed or any field is split, rejects
// those at the cost of one pass over their characters.
#include "devices/gps_receive_data.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace devices {

// Blocks of the receive record a sentence decoder updated, one bit each.
using ReceiveBlocks = std::uint32_t;

namespace block {
inline constexpr ReceiveBlocks kNone = 0;
inline constexpr ReceiveBlocks kGga = 1u << 0;
inline constexpr ReceiveBlocks kRmc = 1u << 1;
inline constexpr ReceiveBlocks kGll = 1u << 2;
inline constexpr ReceiveBlocks kVtg = 1u << 3;
inline constexpr ReceiveBlocks kZda = 1u << 4;
inline constexpr ReceiveBlocks kGsa = 1u << 5;
inline constexpr ReceiveBlocks kGst = 1u << 6;
inline constexpr ReceiveBlocks kGgk = 1u << 7;
inline constexpr ReceiveBlocks kRre = 1u << 8;
inline constexpr ReceiveBlocks kSatellites = 1u << 9;
inline constexpr ReceiveBlocks kBestpos = 1u << 10;
inline constexpr ReceiveBlocks kHeading = 1u << 11;
inline constexpr ReceiveBlocks kRefStation = 1u << 12;
inline constexpr ReceiveBlocks kBeaconCs = 1u << 13;
inline constexpr ReceiveBlocks kBeaconRmss = 1u << 14;
inline constexpr ReceiveBlocks kAttitude = 1u << 15;
inline constexpr ReceiveBlocks kBaseValues = 1u << 16;
inline constexpr ReceiveBlocks kBasePosition = 1u << 17;
} // namespace block

// One sentence a decoder takes: the word that names it, the fewest fields (the word counting as
// field 0) a line must have to be decoded at all, the kind code the decoder returns for it, and the
// member that decodes it and returns the blocks it updated.
template <class Decoder>
struct SentenceRow {
    std::string_view word;
    std::size_t minFields;
    int kind;
    ReceiveBlocks (Decoder::*decode)(std::string_view);
};

// Which of up to 32 words occur in a text. A table per leading position says which words have a
// character there; a position is compared whole only when its first four characters could begin a
// word, which digits, commas and points never do.
class WordSet {
public:
    static constexpr std::size_t kMaxWords = 32;
    static constexpr std::size_t kLead = 4;

    template <class Row, std::size_t N>
    constexpr explicit WordSet(const std::array<Row, N>& rows)
    {
        static_assert(N <= kMaxWords);
        for (std::size_t w = 0; w < N; ++w) {
            const std::string_view word = rows[w].word;
            if (word.size() < kLead)
                throw "a table word is shorter than the lead the search compares";
            m_words[w] = word;
            m_shortest = w == 0 || word.size() < m_shortest ? word.size() : m_shortest;
            for (std::size_t k = 0; k < kLead; ++k)
                m_lead[k][static_cast<unsigned char>(word[k])] |= std::uint32_t{1} << w;
        }
    }

    // Bit w set when word w occurs in the text.
    std::uint32_t occurring(std::string_view text) const
    {
        std::uint32_t found = 0;
        if (text.size() < m_shortest)
            return found;
        const auto* c = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t last = text.size() - m_shortest;
        for (std::size_t i = 0; i <= last; ++i) {
            std::uint32_t candidates = m_lead[0][c[i]];
            if (candidates == 0)
                continue;
            candidates &= m_lead[1][c[i + 1]] & m_lead[2][c[i + 2]] & m_lead[3][c[i + 3]] & ~found;
            for (; candidates != 0; candidates &= candidates - 1) {
                const int w = std::countr_zero(candidates);
                if (text.substr(i).starts_with(m_words[w]))
                    found |= std::uint32_t{1} << w;
            }
        }
        return found;
    }

private:
    std::array<std::array<std::uint32_t, 256>, kLead> m_lead{};
    std::array<std::string_view, kMaxWords> m_words{};
    std::size_t m_shortest = 0;
};

// The first row, in table order, of the words a text holds; nullptr when it holds none.
template <class Row, std::size_t N>
const Row* firstRow(const std::array<Row, N>& rows, std::uint32_t words)
{
    return words == 0 ? nullptr : &rows[static_cast<std::size_t>(std::countr_zero(words))];
}

// Whether a sentence has at least `count` comma-separated fields.
inline bool hasFields(std::string_view sentence, std::size_t count)
{
    std::size_t fields = 1;
    for (std::size_t i = 0; i < sentence.size() && fields < count; ++i)
        fields += sentence[i] == ',' ? 1 : 0;
    return fields >= count;
}

// Decodes a text by its row: a text with fewer fields than the row needs updates nothing.
template <class Decoder>
ReceiveBlocks decodeRow(Decoder& decoder, const SentenceRow<Decoder>& row, std::string_view text)
{
    return hasFields(text, row.minFields) ? (decoder.*row.decode)(text) : block::kNone;
}

} // namespace devices
