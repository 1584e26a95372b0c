// Pictures as plain pixels, and the two file formats the programs write them
// in: PNG and BMP (and the device-independent bitmap that the clipboard
// takes). Window-free: only the standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/types.h"

namespace ui {

// WIDTH x HEIGHT pixels, rows from the top, three bytes (red, green, blue)
// per pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::string rgb;  // width * height * 3 bytes

  Image() = default;
  // A picture of one colour.
  Image(int w, int h, Color background);
  Color At(int x, int y) const;
  void Set(int x, int y, Color c);  // outside the picture: nothing
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// CRC-32 of the PNG chunks and the zip formats (reflected polynomial
// 0xEDB88320), and zlib's Adler-32.
std::uint32_t Crc32(std::span<const unsigned char> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const unsigned char> bytes);

// The picture as a PNG file: 8-bit RGB, not interlaced, each row unfiltered,
// the zlib stream made of stored (uncompressed) blocks. Any PNG reader
// decodes it back to the same pixels.
std::string EncodePng(const Image& image);

// The picture as a device-independent bitmap: a 40-byte BITMAPINFOHEADER and
// 24-bit rows from the bottom up, each padded to four bytes (the clipboard's
// CF_DIB).
std::string EncodeDib(const Image& image);

// The picture as a .bmp file: the 14-byte file header, then EncodeDib.
std::string EncodeBmp(const Image& image);

}  // namespace ui
