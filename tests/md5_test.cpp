// MD5 as RFC 1321 defines it, and the file signature check built on it.
#include "gaugepatcher/md5.h"
#include "gaugepatcher/signature.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace gaugepatcher;
namespace fs = std::filesystem;

// Hashes the whole text with a single Update, so the result can serve as the reference for split
// input. The digest comes back as 32 uppercase hex digits, the form of the expected values in
// these tests.
std::string Md5Of(const std::string& text) {
  Md5 md5;
  md5.Update(text.data(), text.size());
  return DigestText(md5.Finish());
}

TEST(Md5, Rfc1321TestSuite) {
  const std::pair<std::string, std::string> suite[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [input, digest] : suite) EXPECT_EQ(Md5Of(input), digest) << '"' << input << '"';
}

TEST(Md5, AnySplitOfTheInputGivesTheSameDigest) {
  std::string data(1000, '\0');
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (char& c : data) c = static_cast<char>(rng());
  const std::string whole = Md5Of(data);
  // MD5 works on 64-byte blocks. These sizes leave a block partly filled, fill it exactly or run
  // past its end; 999 leaves one byte for a second Update.
  for (std::size_t chunk : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
    Md5 md5;
    for (std::size_t pos = 0; pos < data.size(); pos += chunk) {
      md5.Update(data.data() + pos, std::min(chunk, data.size() - pos));
    }
    EXPECT_EQ(DigestText(md5.Finish()), whole) << "chunk " << chunk;
  }
  // Finish starts a new message.
  Md5 md5;
  md5.Update("abc", 3);
  // The digest of "abc" is dropped on purpose. The next Finish has had no Update since, so it must
  // give the digest of the empty message; any state left from "abc" would change it.
  md5.Finish();
  EXPECT_EQ(DigestText(md5.Finish()), "D41D8CD98F00B204E9800998ECF8427E");
}

class FileSignature : public ::testing::Test {
 protected:
  std::string Make(const std::string& name, std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::mt19937 rng(seed);
    for (char& c : bytes) c = static_cast<char>(rng());
    const fs::path p = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a caller gets the path. Binary mode stops newline translation from changing them.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  // Gets an independent digest from the md5sum tool: the first 32 characters of its output, in
  // uppercase to match DigestText. If the tool prints nothing, the result is shorter than 32,
  // which callers must check.
  static std::string Md5sum(const std::string& path) {
    std::string command = "md5sum '" + path + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    char out[33] = {};
    const std::size_t n = std::fread(out, 1, 32, pipe);
    ::pclose(pipe);
    std::string digest(out, n);
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
  }

  // Must stay declared before dir_: members are initialized in declaration order, and dir_ reads
  // its path from this one.
  const testsupport::TempDir folder_;
  const fs::path dir_ = folder_.Path();
};

TEST_F(FileSignature, AgreesWithMd5sumAroundBlockAndBufferBoundaries) {
  // Padding adds at least 9 bytes, a marker and an 8-byte length. So 55 bytes still fit one block
  // (55 + 9 = 64) while 56 need a second; 119 and 120 repeat this one block later. The larger
  // sizes lie on, beside and between multiples of 16384.
  const std::size_t sizes[] = {1,     55,    56,    63,        64,        65,    119,   120,
                               16383, 16384, 16385, 2 * 16384, 3 * 16384, 50000, 100003};
  unsigned seed = 1;
  for (std::size_t size : sizes) {
    const std::string path = Make(testsupport::Numbered("f", size), size, seed++);
    const std::string expected = Md5sum(path);
    // Stops here if md5sum gave no full digest, since comparing against it would say nothing about
    // the code under test.
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(FileDigestText(path), expected) << size << " bytes";
    EXPECT_EQ(CheckSignature(path, expected), kSignatureMatch) << size << " bytes";
  }
}

TEST_F(FileSignature, EmptyFileIsDigestedNotMissing) {
  const std::string path = Make("empty.gau", 0, 0);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(FileDigestText(path), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(CheckSignature(path, "D41D8CD98F00B204E9800998ECF8427E"), kSignatureMatch);
}

TEST_F(FileSignature, ComparisonIsExact) {
  const std::string path = Make("g.gau", 5000, 3);
  const std::string digest = *FileDigestText(path);
  std::string lower = digest;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A digest made of decimal digits alone would be the same in lowercase, and the case that
  // expects a difference would then be wrong.
  ASSERT_NE(lower, digest);
  const std::pair<std::string, int> cases[] = {
      {digest, kSignatureMatch},
      {lower, kSignatureDiffers},
      {digest.substr(0, 31), kSignatureDiffers},
      {digest + "0", kSignatureDiffers},
      {"", kSignatureDiffers},
      {"D41D8CD98F00B204E9800998ECF8427E", kSignatureDiffers},
  };
  for (const auto& [expected, result] : cases) EXPECT_EQ(CheckSignature(path, expected), result) << expected;
}

// The expected digest passed here is that of empty input. Code that treated an unopenable path as
// zero bytes would therefore report a match instead of unreadable.
TEST_F(FileSignature, WhatCannotBeOpenedIsNotThere) {
  const std::string missing = (dir_ / "missing.gau").string();
  EXPECT_FALSE(FileExists(missing));
  EXPECT_EQ(FileDigestText(missing), std::nullopt);
  EXPECT_EQ(CheckSignature(missing, "D41D8CD98F00B204E9800998ECF8427E"), kSignatureUnreadable);
  // A folder cannot be opened as a file, whatever its name.
  fs::create_directory(dir_ / "folder.gau");
  EXPECT_FALSE(FileExists((dir_ / "folder.gau").string()));
  EXPECT_EQ(CheckSignature((dir_ / "folder.gau").string(), "D41D8CD98F00B204E9800998ECF8427E"), kSignatureUnreadable);
}

TEST_F(FileSignature, SimulatorPathsWithBackslashesAndAnotherCase) {
  fs::create_directories(dir_ / "Aircraft" / "Panel");
  const std::string bytes = "gauge";
  std::ofstream(dir_ / "Aircraft" / "Panel" / "X.gau", std::ios::binary) << bytes;
  // Only the part below dir_ differs from the name on disk, in separators and in case. Comparing
  // with the digest of the written bytes shows that the path led to that very file.
  const std::string simPath = dir_.string() + "\\aircraft\\panel\\x.GAU";
  EXPECT_TRUE(FileExists(simPath));
  EXPECT_EQ(CheckSignature(simPath, Md5Of(bytes)), kSignatureMatch);
}

}  // namespace
