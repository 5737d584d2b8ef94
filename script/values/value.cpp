/*
 * Compares, hashes and converts the VM's tagged values, reading the union member that the tag
 * selects. Equality comes in two strengths: equals compares numbers across bool, int and float,
 * while identical wants the same tag and the same bits, and both treat nil and the null entity as
 * one value. hash follows equals, so values that are equal must keep hashing alike when either is
 * changed. The float32 part widens a float to a short decimal by rounding at chosen decimal places
 * and testing whether the result converts back.
 */
#include "script/values/value.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace tavlo_script {

namespace {

constexpr std::uint64_t kNoneHash = 0xE499F060677EAFE0ull;
constexpr std::uint64_t kNanHash = 0xC72971D82E15BB46ull;
constexpr std::uint64_t kRefHash = 0x2D0F28C7E7E786B2ull;
// The first double above the int64 range. The largest int64 has no exact double, so range tests
// use x < kTwo63 rather than a comparison with the maximum.
constexpr double kTwo63 = 9223372036854775808.0;

// Powers of ten up to 1e22 are exact as doubles, so scaling by one adds no error from the power
// itself.
constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::uint64_t double_bits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

std::uint32_t float_bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Compares without turning the integer into a double, which would lose digits above 2^53. The
// range tests come first because casting an out-of-range double to int64 is undefined. After them
// the floor decides, and a leftover fraction breaks a tie: 2 against 2.5 has floor 2 and gives -1,
// while -2 against -2.5 has floor -3 and gives 1.
int compare_int_float(std::int64_t i, double x) {
  if (std::isnan(x)) return 2;
  if (x >= kTwo63) return -1;
  if (x < -kTwo63) return 1;
  double fl = std::floor(x);
  auto f = static_cast<std::int64_t>(fl);
  if (i < f) return -1;
  if (i > f) return 1;
  return x > fl ? -1 : 0;
}

std::int64_t numeric_int(const Value& v) { return v.tag == Tag::boolean ? (v.b ? 1 : 0) : v.i; }

bool fits_float32(double candidate, float f) { return static_cast<float>(candidate) == f; }

// Rounds d to n decimal places. A negative n rounds to tens, hundreds and so on, and n must stay
// within -22 to 22 to index the table.
double scaled_candidate(double d, int n) {
  if (n >= 0) return std::rint(d * kPowersOfTen[n]) / kPowersOfTen[n];
  return std::rint(d / kPowersOfTen[-n]) * kPowersOfTen[-n];
}

}  // namespace

Value Value::from_float32(float value) { return Value::number(widen_float32(value)); }

double Value::as_number() const {
  switch (tag) {
    case Tag::number: return f;
    case Tag::integer: return static_cast<double>(i);
    case Tag::boolean: return b ? 1.0 : 0.0;
    default: return 0.0;
  }
}

bool Value::is_truthy() const {
  switch (tag) {
    case Tag::nil: return false;
    case Tag::boolean: return b;
    case Tag::integer: return i != 0;
    // Written as a negation so that NaN counts as true; both zeros are false.
    case Tag::number: return !(f == 0.0);
    case Tag::vec2: return true;
    case Tag::entity: return e.index != 0;
    case Tag::ref: return true;
  }
  return false;
}

int numeric_compare(const Value& a, const Value& b) {
  bool a_float = a.tag == Tag::number;
  bool b_float = b.tag == Tag::number;
  if (a_float && b_float) {
    if (std::isnan(a.f) || std::isnan(b.f)) return 2;
    return a.f < b.f ? -1 : (a.f > b.f ? 1 : 0);
  }
  if (!a_float && !b_float) {
    std::int64_t x = numeric_int(a);
    std::int64_t y = numeric_int(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (!a_float) return compare_int_float(numeric_int(a), b.f);
  // The operands are swapped to reuse the helper, so the sign is turned back, but the unordered
  // result 2 must not be negated.
  int r = compare_int_float(numeric_int(b), a.f);
  return r == 2 ? 2 : -r;
}

// Numbers go first, so true, 1 and 1.0 are all equal and NaN differs even from itself. A null
// entity equals nil whatever its generation.
bool Value::equals(const Value& other) const {
  if (is_numeric() && other.is_numeric()) return numeric_compare(*this, other) == 0;
  if (other.tag == Tag::nil) return is_none_like();
  if (is_none_like() || other.is_none_like()) return is_none_like() && other.is_none_like();
  if (tag != other.tag) return false;
  switch (tag) {
    case Tag::vec2: return v.x == other.v.x && v.y == other.v.y;
    case Tag::entity:
    case Tag::ref: return bits == other.bits;
    default: return false;
  }
}

// Unlike equals, this separates 1 from 1.0 and 0.0 from -0.0, and finds a NaN identical to one
// with the same bits.
bool Value::identical(const Value& other) const {
  if (other.tag == Tag::nil) return is_none_like();
  if (is_none_like() || other.is_none_like()) return is_none_like() && other.is_none_like();
  if (tag != other.tag) return false;
  switch (tag) {
    case Tag::nil: return true;
    case Tag::boolean: return b == other.b;
    case Tag::vec2: return float_bits(v.x) == float_bits(other.v.x) && float_bits(v.y) == float_bits(other.v.y);
    case Tag::integer:
    case Tag::number:
    case Tag::entity:
    case Tag::ref: return bits == other.bits;
  }
  return false;
}

std::uint64_t hash_double(double d) {
  if (std::isnan(d)) return kNanHash;
  // A whole double in int64 range hashes as that integer, so 3.0 matches 3 and -0.0 matches 0. The
  // bounds also keep the cast defined.
  if (std::isfinite(d) && std::floor(d) == d && d >= -kTwo63 && d < kTwo63) {
    return mix_hash(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
  }
  return mix_hash(double_bits(d));
}

std::uint64_t Value::hash() const {
  if (is_none_like()) return kNoneHash;
  switch (tag) {
    case Tag::boolean:
    case Tag::integer: return mix_hash(static_cast<std::uint64_t>(numeric_int(*this)));
    case Tag::number: return hash_double(f);
    case Tag::vec2:
      // Multiplying y's hash keeps the mix from being symmetric; a bare XOR would give (1, 2) and
      // (2, 1) the same hash.
      return mix_hash(hash_double(v.x) ^ (hash_double(v.y) * 0x100000001B3ull));
    case Tag::entity: return mix_hash(bits);
    case Tag::ref: return kRefHash;
    default: return 0;
  }
}

const char* tag_name(Tag tag) {
  switch (tag) {
    case Tag::nil: return "nil";
    case Tag::boolean: return "bool";
    case Tag::integer: return "int";
    case Tag::number: return "float";
    case Tag::vec2: return "vec2";
    case Tag::entity: return "entity";
    case Tag::ref: return "ref";
  }
  return "?";
}

float to_float32(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

double widen_float32(float value) {
  double d = value;
  if (!std::isfinite(d) || std::floor(d) == d) return d;

  int biased_exponent = static_cast<int>((float_bits(value) >> 23) & 0xFF);
  // Fixed-point form of floor((biased_exponent - 150) * log10(2)), the decimal place of the
  // float's last bit. For 0.1f the biased exponent is 123 and e is -9.
  int e = (biased_exponent * 78913 - 11836950) >> 18;
  bool search = true;
  double quick = d;
  // These bounds keep n, n - 1 and n - 2 inside the power table. The quick answer stands only when
  // the next shorter rounding fails. For 0.1f all of 9, 8 and 7 places fit, so the search below
  // finds the shorter 0.1.
  if (e >= -22 && e <= -2) {
    int n = -e;
    double c1 = scaled_candidate(d, n);
    if (fits_float32(c1, value)) {
      double c2 = scaled_candidate(d, n - 1);
      if (!fits_float32(c2, value)) {
        quick = c1;
        search = false;
      } else {
        double c3 = scaled_candidate(d, n - 2);
        if (!fits_float32(c3, value)) {
          quick = c2;
          search = false;
        }
      }
    }
  }
  if (!search) return quick;

  double m = std::fabs(d);
  int s;
  // Picks s so that rounding to s places keeps one significant digit: 1234.5 gives -3, and 0.1f
  // gives 1.
  if (m >= 1) {
    if (m >= 1e22) return d;
    int k = 0;
    for (int i = 0; i <= 21; ++i) {
      if (m >= kPowersOfTen[i]) k = i;
    }
    s = -k;
  } else {
    s = 0;
    for (int i = 1; i <= 21; ++i) {
      if (m * kPowersOfTen[i] >= 1) {
        s = i;
        break;
      }
    }
    if (s == 0) return d;
  }
  // Adds one digit at a time, up to nine, and takes the first that converts back, which makes it
  // the shortest.
  for (int j = 0; j <= 8; ++j) {
    int n = s + j;
    if (n > 22 || n < -22) return d;
    double c = scaled_candidate(d, n);
    if (fits_float32(c, value)) return c;
  }
  return d;
}

}  // namespace tavlo_script
