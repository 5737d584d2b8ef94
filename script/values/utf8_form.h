#pragma once
// Well-formed UTF-8 as the JSON writers and the runner's input files require it:
// no overlong forms, no surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo_script {

// What decode_utf8 gives where the bytes hold no code point: a value no code
// point has, so each caller chooses what stands for it (U+FFFD, an error).
inline constexpr std::uint32_t kNotUtf8 = 0xFFFFFFFFu;

// The code point that starts at text[i] (i inside text), and in `length` how many
// bytes it takes. Where no well-formed sequence starts there, kNotUtf8 over the
// longest start of one that the bytes hold, at least one byte: an overlong form,
// a surrogate, a lone continuation byte and a sequence cut by the end or by a
// byte that cannot follow are each passed over the same way by every reader.
std::uint32_t decode_utf8(std::string_view text, std::size_t i, std::size_t* length);

// Bytes of the well-formed sequence that starts at text[i] (1 for an ASCII byte),
// or 0 when none does.
std::size_t well_formed_utf8_length(std::string_view text, std::size_t i);

bool is_well_formed_utf8(std::string_view text);

// The byte length a lead byte announces: 2, 3 or 4 for the lead bytes of those
// lengths (0xC0 to 0xF7, overlong leads included), 1 for ASCII and for bytes
// that lead nothing. Cutting and skipping texts follow what a lead byte says;
// whether the sequence is well formed is well_formed_utf8_length's question.
std::size_t utf8_lead_length(unsigned char lead);

// Writes one code point as UTF-8 into `out` and returns how many bytes (1 to 4).
// A surrogate value is written in its three-byte form as it is (the JSON readers
// keep a lone surrogate that way); callers bound the value to 0x10FFFF, and a
// larger one keeps only its low 21 bits.
std::uint32_t encode_utf8(std::uint32_t code_point, char out[4]);

// encode_utf8's bytes added to the end of `out`.
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace tavlo_script
