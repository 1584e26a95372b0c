#include "gaugepatcher/md5.h"

#include <bit>
#include <cstring>

namespace gaugepatcher {
namespace {

// T[i] = floor(abs(sin(i + 1)) * 2^32), the sine table of the standard.
constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The round functions. B is the word computed last, so each form keeps the
// operations on B few: the rest is ready before B is.
constexpr std::uint32_t F(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return d ^ (b & (c ^ d)); }
constexpr std::uint32_t H(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ (c ^ d); }
constexpr std::uint32_t I(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return c ^ (b | ~d); }

// One step: the round function, the message word K and the sine constant of
// step T, rotated by S. Each call is written out with its constants so that
// the compiler sees constant rotations and no loop or switch in the transform,
// which is where nearly all of the hashing time goes. The sum of A, the word
// and the constant does not wait for B.
template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t), int K, int S, int T>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const std::uint32_t* x) {
  a = b + RotateLeft((a + x[K] + kT[T]) + Fn(b, c, d), S);
}

// A step of the second round, whose function (B and D) or (C and not D) is
// the sum of its two halves (they have no bit in common): the half without B
// is added first, while B is still being computed.
template <int K, int S, int T>
inline void StepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const std::uint32_t* x) {
  a = b + RotateLeft((a + x[K] + kT[T] + (c & ~d)) + (b & d), S);
}

}  // namespace

Md5::Md5() { Reset(); }

void Md5::Reset() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  length_ = 0;
  pendingSize_ = 0;
}

void Md5::Transform(const std::uint8_t* blocks, std::size_t count) {
  // The state stays in registers from one block to the next.
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (; count > 0; --count, blocks += 64) {
    const std::uint8_t* block = blocks;
    std::uint32_t x[16];
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(x, block, sizeof x);
    } else {
      // The message words are little-endian, whatever the machine.
      for (int i = 0; i < 16; ++i) {
        x[i] = static_cast<std::uint32_t>(block[4 * i]) | static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 16 | static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
      }
    }
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
    // Round 1.
    Step<F, 0, 7, 0>(a, b, c, d, x);
    Step<F, 1, 12, 1>(d, a, b, c, x);
    Step<F, 2, 17, 2>(c, d, a, b, x);
    Step<F, 3, 22, 3>(b, c, d, a, x);
    Step<F, 4, 7, 4>(a, b, c, d, x);
    Step<F, 5, 12, 5>(d, a, b, c, x);
    Step<F, 6, 17, 6>(c, d, a, b, x);
    Step<F, 7, 22, 7>(b, c, d, a, x);
    Step<F, 8, 7, 8>(a, b, c, d, x);
    Step<F, 9, 12, 9>(d, a, b, c, x);
    Step<F, 10, 17, 10>(c, d, a, b, x);
    Step<F, 11, 22, 11>(b, c, d, a, x);
    Step<F, 12, 7, 12>(a, b, c, d, x);
    Step<F, 13, 12, 13>(d, a, b, c, x);
    Step<F, 14, 17, 14>(c, d, a, b, x);
    Step<F, 15, 22, 15>(b, c, d, a, x);
    // Round 2.
    StepG<1, 5, 16>(a, b, c, d, x);
    StepG<6, 9, 17>(d, a, b, c, x);
    StepG<11, 14, 18>(c, d, a, b, x);
    StepG<0, 20, 19>(b, c, d, a, x);
    StepG<5, 5, 20>(a, b, c, d, x);
    StepG<10, 9, 21>(d, a, b, c, x);
    StepG<15, 14, 22>(c, d, a, b, x);
    StepG<4, 20, 23>(b, c, d, a, x);
    StepG<9, 5, 24>(a, b, c, d, x);
    StepG<14, 9, 25>(d, a, b, c, x);
    StepG<3, 14, 26>(c, d, a, b, x);
    StepG<8, 20, 27>(b, c, d, a, x);
    StepG<13, 5, 28>(a, b, c, d, x);
    StepG<2, 9, 29>(d, a, b, c, x);
    StepG<7, 14, 30>(c, d, a, b, x);
    StepG<12, 20, 31>(b, c, d, a, x);
    // Round 3.
    Step<H, 5, 4, 32>(a, b, c, d, x);
    Step<H, 8, 11, 33>(d, a, b, c, x);
    Step<H, 11, 16, 34>(c, d, a, b, x);
    Step<H, 14, 23, 35>(b, c, d, a, x);
    Step<H, 1, 4, 36>(a, b, c, d, x);
    Step<H, 4, 11, 37>(d, a, b, c, x);
    Step<H, 7, 16, 38>(c, d, a, b, x);
    Step<H, 10, 23, 39>(b, c, d, a, x);
    Step<H, 13, 4, 40>(a, b, c, d, x);
    Step<H, 0, 11, 41>(d, a, b, c, x);
    Step<H, 3, 16, 42>(c, d, a, b, x);
    Step<H, 6, 23, 43>(b, c, d, a, x);
    Step<H, 9, 4, 44>(a, b, c, d, x);
    Step<H, 12, 11, 45>(d, a, b, c, x);
    Step<H, 15, 16, 46>(c, d, a, b, x);
    Step<H, 2, 23, 47>(b, c, d, a, x);
    // Round 4.
    Step<I, 0, 6, 48>(a, b, c, d, x);
    Step<I, 7, 10, 49>(d, a, b, c, x);
    Step<I, 14, 15, 50>(c, d, a, b, x);
    Step<I, 5, 21, 51>(b, c, d, a, x);
    Step<I, 12, 6, 52>(a, b, c, d, x);
    Step<I, 3, 10, 53>(d, a, b, c, x);
    Step<I, 10, 15, 54>(c, d, a, b, x);
    Step<I, 1, 21, 55>(b, c, d, a, x);
    Step<I, 8, 6, 56>(a, b, c, d, x);
    Step<I, 15, 10, 57>(d, a, b, c, x);
    Step<I, 6, 15, 58>(c, d, a, b, x);
    Step<I, 13, 21, 59>(b, c, d, a, x);
    Step<I, 4, 6, 60>(a, b, c, d, x);
    Step<I, 11, 10, 61>(d, a, b, c, x);
    Step<I, 2, 15, 62>(c, d, a, b, x);
    Step<I, 9, 21, 63>(b, c, d, a, x);
    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  state_[0] = a;
  state_[1] = b;
  state_[2] = c;
  state_[3] = d;
}

void Md5::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  length_ += size;
  if (pendingSize_ > 0) {
    const std::size_t take = size < 64 - pendingSize_ ? size : 64 - pendingSize_;
    std::memcpy(pending_ + pendingSize_, bytes, take);
    pendingSize_ += take;
    bytes += take;
    size -= take;
    if (pendingSize_ < 64) return;
    Transform(pending_, 1);
    pendingSize_ = 0;
  }
  if (size >= 64) {
    Transform(bytes, size / 64);
    bytes += size / 64 * 64;
    size %= 64;
  }
  if (size > 0) {
    std::memcpy(pending_, bytes, size);
    pendingSize_ = size;
  }
}

Md5Digest Md5::Finish() {
  const std::uint64_t bits = length_ * 8;
  // One 0x80 byte, zeros up to 56 mod 64, then the bit length, little-endian.
  std::uint8_t tail[72] = {0x80};
  const std::size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  Update(tail, padding + 8);

  Md5Digest digest;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (8 * j));
  }
  Reset();
  return digest;
}

std::string DigestText(const Md5Digest& digest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(32);
  for (std::uint8_t byte : digest) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0F]);
  }
  return text;
}

}  // namespace gaugepatcher
