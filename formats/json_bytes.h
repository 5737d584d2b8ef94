// The byte classes the JSON readers of this folder share. Included by their .cpp
// files only.
#pragma once

namespace tvu {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLower(char c) { return c >= 'a' && c <= 'z'; }
// The bytes a loosely written number may hold.
inline bool isNumberByte(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'; }

}  // namespace tvu
