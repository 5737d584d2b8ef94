#pragma once
// Texts of immediate values shared by the VM and the command-line tools.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavlo_script::detail {

inline constexpr std::size_t kFloatTextCapacity = 32;

// The shortest text that reads back to the same double, written as Python writes
// floats: "0.1", "100.0", "1e+16", "1e-05", "inf", "nan". Returns the length.
std::size_t format_float(double x, char (&out)[kFloatTextCapacity]);
std::string format_float(double x);

// The repr() text of a string: single quotes unless the text holds a single
// quote and no double quote; control bytes escaped; UTF-8 copied unchanged.
void append_quoted(std::string& out, std::string_view text);
std::string quote_text(std::string_view text);

}  // namespace tavlo_script::detail
