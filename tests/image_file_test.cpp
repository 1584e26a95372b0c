// The picture writers: PNG (stored zlib blocks) and BMP, read back by a
// decoder written here from the formats' rules and by ImageMagick.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/image.h"

namespace {

using ui::Image;
using ui::Rgb;

std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

std::uint32_t LittleEndian(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// CRC-32 bit by bit, as the PNG specification writes it out (no table).
std::uint32_t BitwiseCrc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG read back: its chunk types in order, the header's fields, the stored
// blocks' lengths and the pixels. Any rule broken is added to problems.
struct DecodedPng {
  std::vector<std::string> chunks;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string header;  // bit depth, colour type, compression, filter, interlace
  std::vector<std::size_t> blocks;
  Image image;
  std::vector<std::string> problems;
};

DecodedPng DecodePng(const std::string& png) {
  DecodedPng d;
  if (png.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0) d.problems.push_back("signature");
  std::string zlib;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(png, at);
    const std::string typeAndData = png.substr(at + 4, 4 + length);
    const std::string type = typeAndData.substr(0, 4);
    d.chunks.push_back(type);
    if (BigEndian32(png, at + 8 + length) != BitwiseCrc(typeAndData)) d.problems.push_back("CRC of " + type);
    const std::string data = typeAndData.substr(4);
    if (type == "IHDR") {
      d.width = BigEndian32(data, 0);
      d.height = BigEndian32(data, 4);
      d.header = data.substr(8);
    }
    if (type == "IDAT") zlib += data;
    at += 12 + length;
  }
  // The zlib stream: header, stored blocks, Adler-32 of the data.
  if (zlib.size() < 6 || (static_cast<unsigned char>(zlib[0]) * 256 + static_cast<unsigned char>(zlib[1])) % 31 != 0 ||
      (zlib[0] & 0x0F) != 8) {
    d.problems.push_back("zlib header");
    return d;
  }
  std::string raw;
  std::size_t at = 2;
  for (bool final = false; !final;) {
    const unsigned char head = static_cast<unsigned char>(zlib[at]);
    final = head & 1;
    if ((head >> 1) != 0) {
      d.problems.push_back("a block that is not stored");
      return d;
    }
    const std::uint32_t len = LittleEndian(zlib, at + 1, 2);
    const std::uint32_t nlen = LittleEndian(zlib, at + 3, 2);
    if ((len ^ 0xFFFF) != nlen) d.problems.push_back("NLEN");
    raw += zlib.substr(at + 5, len);
    d.blocks.push_back(len);
    at += 5 + len;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  if (BigEndian32(zlib, at) != ((b << 16) | a)) d.problems.push_back("Adler-32");
  if (at + 4 != zlib.size()) d.problems.push_back("bytes after the zlib stream");
  // Unfiltered rows of RGB.
  d.image = Image(static_cast<int>(d.width), static_cast<int>(d.height), {});
  const std::size_t row = d.width * 3 + 1;
  if (raw.size() != row * d.height) {
    d.problems.push_back("data size");
    return d;
  }
  for (std::uint32_t y = 0; y < d.height; ++y) {
    if (raw[y * row] != 0) d.problems.push_back("filter of row " + std::to_string(y));
    d.image.rgb.replace(y * (row - 1), row - 1, raw, y * row + 1, row - 1);
  }
  return d;
}

// A picture whose every pixel differs from its neighbours.
Image Gradient(int width, int height) {
  Image image(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.Set(x, y, Rgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
  }
  return image;
}

TEST(ImageChecksums, KnownAnswers) {
  EXPECT_EQ(ui::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(ui::Crc32(Bytes("")), 0u);
  EXPECT_EQ(ui::Adler32(Bytes("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(ui::Adler32(Bytes("")), 1u);
  // A CRC carried over pieces is the CRC of the whole.
  EXPECT_EQ(ui::Crc32(Bytes("6789"), ui::Crc32(Bytes("12345"))), 0xCBF43926u);
}

TEST(PngWriter, DecodesBackToTheSamePixels) {
  struct Case {
    int width;
    int height;
    std::vector<std::size_t> blocks;
    const char* why;
  };
  const Case cases[] = {
      {1, 1, {4}, "one pixel: one block"},
      {5, 3, {48}, "odd width: rows are not padded"},
      {150, 146, {65535, 451 * 146 - 65535}, "just over one stored block"},
      {0, 0, {0}, "empty picture: one empty final block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Image image = Gradient(c.width, c.height);
    const DecodedPng d = DecodePng(ui::EncodePng(image));
    EXPECT_EQ(d.problems, std::vector<std::string>{});
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(d.header, std::string("\x08\x02\x00\x00\x00", 5));
    EXPECT_EQ(d.blocks, c.blocks);
    EXPECT_EQ(d.image.rgb, image.rgb);
  }
}

TEST(BmpWriter, HeaderAndRowsFromTheBottomPaddedToFourBytes) {
  const Image image = Gradient(5, 3);  // 15 bytes a row, padded to 16
  const std::string bmp = ui::EncodeBmp(image);
  ASSERT_EQ(bmp.size(), 14u + 40u + 3u * 16u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(LittleEndian(bmp, 2, 4), bmp.size());
  EXPECT_EQ(LittleEndian(bmp, 10, 4), 54u);  // pixels after both headers
  EXPECT_EQ(LittleEndian(bmp, 14, 4), 40u);
  EXPECT_EQ(LittleEndian(bmp, 18, 4), 5u);
  EXPECT_EQ(LittleEndian(bmp, 22, 4), 3u);  // positive: bottom-up
  EXPECT_EQ(LittleEndian(bmp, 26, 2), 1u);
  EXPECT_EQ(LittleEndian(bmp, 28, 2), 24u);
  EXPECT_EQ(LittleEndian(bmp, 30, 4), 0u);  // BI_RGB
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const std::size_t at = 54 + static_cast<std::size_t>(2 - y) * 16 + static_cast<std::size_t>(x) * 3;
      const ui::Color c = image.At(x, y);
      EXPECT_EQ(static_cast<unsigned char>(bmp[at]), c.b);
      EXPECT_EQ(static_cast<unsigned char>(bmp[at + 1]), c.g);
      EXPECT_EQ(static_cast<unsigned char>(bmp[at + 2]), c.r);
    }
    EXPECT_EQ(bmp[54 + static_cast<std::size_t>(y) * 16 + 15], '\0');
  }
  // The clipboard's bitmap is the file without its file header.
  EXPECT_EQ(ui::EncodeDib(image), bmp.substr(14));
}

// An independent reader: ImageMagick (tools/install-deps.sh) decodes both
// files to raw RGB, which must be the picture's pixels.
TEST(PictureFiles, ImageMagickReadsBothFormatsBackToTheSamePixels) {
  if (testsupport::RunShell("command -v convert >/dev/null 2>&1").first != 0) GTEST_SKIP() << "no ImageMagick";
  const testsupport::TempDir folder;
  const std::filesystem::path& dir = folder.Path();
  const Image image = Gradient(131, 257);  // more than one stored block, odd row length
  const std::pair<const char*, std::string> files[] = {{"chart.png", ui::EncodePng(image)},
                                                       {"chart.bmp", ui::EncodeBmp(image)}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    testsupport::Spit(dir / name, bytes);
    const auto [status, out] =
        testsupport::RunShell("convert " + testsupport::Quote((dir / name).string()) + " -depth 8 rgb:- 2>/dev/null");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out == image.rgb) << "ImageMagick read " << out.size() << " bytes";
  }
}

}  // namespace
