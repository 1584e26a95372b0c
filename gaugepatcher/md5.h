// MD5 message digest (RFC 1321), computed by the installer itself. The digest
// only recognises a release of a gauge file; nothing is signed with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace gaugepatcher {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
 public:
  Md5();

  // Feeds SIZE bytes. May be called any number of times, with any sizes.
  void Update(const void* data, std::size_t size);

  // Pads the message and returns the 16 digest bytes in the standard's order.
  // The object then starts a new, empty message.
  Md5Digest Finish();

 private:
  void Reset();
  // Runs the compression function over COUNT consecutive 64-byte blocks.
  void Transform(const std::uint8_t* blocks, std::size_t count);

  std::uint32_t state_[4];
  std::uint64_t length_;  // bytes fed so far
  std::uint8_t pending_[64] = {};
  std::size_t pendingSize_;
};

// The digest as 32 upper-case hexadecimal digits ("%02X" for each byte).
std::string DigestText(const Md5Digest& digest);

}  // namespace gaugepatcher
