#include "core/tables/LineIndex.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace {

// Lines found at a time: a lookup that stops early does not pay for the whole table.
constexpr std::size_t linesAhead = 256;

struct Masks {
    std::uint64_t ends;   // bit i: byte i is a CR or LF
    std::uint64_t crs;    // bit i: byte i is a CR
    std::uint64_t commas; // bit i: byte i is a comma
};

#ifdef __SSE2__
inline std::uint64_t bitsOf(__m128i matches) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
}
#endif

// The masks of 64 bytes, written out: this runs for every 64 bytes of a scan.
inline Masks masksOf(const char* bytes) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32));
    const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 48));
    const std::uint64_t crs = bitsOf(_mm_cmpeq_epi8(b0, cr)) | bitsOf(_mm_cmpeq_epi8(b1, cr)) << 16 |
                              bitsOf(_mm_cmpeq_epi8(b2, cr)) << 32 | bitsOf(_mm_cmpeq_epi8(b3, cr)) << 48;
    const std::uint64_t lfs = bitsOf(_mm_cmpeq_epi8(b0, lf)) | bitsOf(_mm_cmpeq_epi8(b1, lf)) << 16 |
                              bitsOf(_mm_cmpeq_epi8(b2, lf)) << 32 | bitsOf(_mm_cmpeq_epi8(b3, lf)) << 48;
    const std::uint64_t commas = bitsOf(_mm_cmpeq_epi8(b0, comma)) | bitsOf(_mm_cmpeq_epi8(b1, comma)) << 16 |
                                 bitsOf(_mm_cmpeq_epi8(b2, comma)) << 32 |
                                 bitsOf(_mm_cmpeq_epi8(b3, comma)) << 48;
    return {crs | lfs, crs, commas};
#else
    Masks masks {0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t {1} << i;
        masks.crs |= bytes[i] == '\r' ? bit : 0;
        masks.ends |= bytes[i] == '\r' || bytes[i] == '\n' ? bit : 0;
        masks.commas |= bytes[i] == ',' ? bit : 0;
    }
    return masks;
#endif
}

#ifdef __x86_64__
#define DEDU_WIDE_SCAN 1
// The same with 32 bytes to a step, on processors that have AVX2.
[[gnu::target("avx2")]] inline std::uint64_t bitsOf(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t {static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

[[gnu::target("avx2")]] inline Masks wideMasksOf(const char* bytes) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    const std::uint64_t crs = bitsOf(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(high, cr));
    const std::uint64_t lfs = bitsOf(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(high, lf));
    return {crs | lfs, crs, bitsOf(_mm256_cmpeq_epi8(low, comma), _mm256_cmpeq_epi8(high, comma))};
}
#endif

// The lines from pos on into out, up to a batch of them, the end of the text or an empty line;
// answers how many.
template <Masks (*masksAt)(const char*)>
[[gnu::always_inline]] inline std::size_t linesOf(const std::string& text, std::size_t pos,
                                                  LineIndex::Line* out) {
    const char* data = text.data();
    const std::size_t size = text.size();
    LineIndex::Line* const first = out;
    LineIndex::Line* const full = out + linesAhead;
    std::size_t start = pos; // of the line being read
    std::size_t commas = 0;  // of the line being read, before the current 64 bytes
    for (std::size_t base = pos;; base += 64) {
        if (base >= size) {
            *out++ = {start, size, size, commas}; // the last line runs to the end of the text
            break;
        }
        Masks masks;
        if (base + 64 <= size) {
            masks = masksAt(data + base);
        } else {
            // The last bytes, padded with bytes that are neither line ends nor commas.
            char tail[64] = {};
            std::memcpy(tail, data + base, size - base);
            masks = masksAt(tail);
        }
        // The bits of the line being read: it starts before these 64 bytes, at their first byte or
        // (after a CR that ended the bytes before) at their second.
        std::uint64_t live = ~std::uint64_t {0} << (start > base ? start - base : 0);
        std::uint64_t ends = masks.ends & live;
        while (ends != 0) {
            const std::uint64_t bit = ends & (0 - ends);
            const std::size_t i = base + static_cast<std::size_t>(__builtin_ctzll(ends));
            const std::size_t cr = (masks.crs & bit) != 0 ? 1 : 0;
            // A CR ends the line and takes the byte after it as its LF, whatever it is; a LF
            // without CR ends it too but stays in its text.
            const std::size_t end = i + 1 - cr;
            const std::size_t next = i + 1 + cr < size ? i + 1 + cr : size;
            commas += static_cast<std::size_t>(__builtin_popcountll(masks.commas & live & (bit - 1)));
            *out++ = {start, end, next, commas};
            if (end == start || next >= size || out == full) {
                return static_cast<std::size_t>(out - first); // reading stops there, or the batch is full
            }
            start = next;
            commas = 0;
            live = ~(((bit << cr) << 1) - 1); // shifted out past bit 63: none of these bytes
            ends &= live;
        }
        commas += static_cast<std::size_t>(__builtin_popcountll(masks.commas & live));
    }
    return static_cast<std::size_t>(out - first);
}

std::size_t portableLinesOf(const std::string& text, std::size_t pos, LineIndex::Line* out) {
    return linesOf<masksOf>(text, pos, out);
}

#ifdef DEDU_WIDE_SCAN
[[gnu::target("avx2,bmi,popcnt")]] std::size_t wideLinesOf(const std::string& text, std::size_t pos,
                                                           LineIndex::Line* out) {
    return linesOf<wideMasksOf>(text, pos, out);
}
#endif

} // namespace

void LineIndex::findLines(const std::string& text, std::size_t pos) {
    if (!m_lines) {
        m_lines = std::make_unique<Line[]>(linesAhead);
    }
#ifdef DEDU_WIDE_SCAN
    static const bool wide =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    m_lineCount = wide ? wideLinesOf(text, pos, m_lines.get()) : portableLinesOf(text, pos, m_lines.get());
#else
    m_lineCount = portableLinesOf(text, pos, m_lines.get());
#endif
    m_nextLine = 0;
}
