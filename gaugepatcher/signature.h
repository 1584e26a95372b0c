// The installer's two file tests: is a file there, and is it exactly one given
// release of a gauge (recognised by its MD5 digest).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gaugepatcher {

// Results of CheckSignature.
inline constexpr int kSignatureMatch = 0;
inline constexpr int kSignatureUnreadable = 1;
inline constexpr int kSignatureDiffers = 2;

// Size of the one buffer through which a file is streamed.
inline constexpr std::size_t kSignatureBlockSize = 16384;

// True when the file can be opened for reading (a folder cannot).
bool FileExists(std::string_view path);

// The MD5 digest text (32 upper-case hexadecimal digits) of the file at PATH,
// a path in the simulator's form; nothing when it cannot be opened. A read
// error ends the reading as the end of the file would.
std::optional<std::string> FileDigestText(std::string_view path);

// 0 when the file's digest text equals EXPECTED exactly (case-sensitive, same
// length), 1 when the file cannot be opened, 2 otherwise.
int CheckSignature(std::string_view path, std::string_view expected);

}  // namespace gaugepatcher
