#include "ui/image.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

void PutBigEndian32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void PutLittleEndian16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLittleEndian32(std::string& out, std::uint32_t v) {
  PutLittleEndian16(out, v & 0xFFFF);
  PutLittleEndian16(out, v >> 16);
}

std::span<const unsigned char> Bytes(const std::string& s, std::size_t from = 0) {
  return {reinterpret_cast<const unsigned char*>(s.data()) + from, s.size() - from};
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], const std::string& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  PutBigEndian32(out, Crc32(Bytes(out, start)));
}

}  // namespace

Image::Image(int w, int h, Color background) : width(std::max(w, 0)), height(std::max(h, 0)) {
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<char>(background.r);
    rgb[i + 1] = static_cast<char>(background.g);
    rgb[i + 2] = static_cast<char>(background.b);
  }
}

Color Image::At(int x, int y) const {
  if (!Contains(x, y)) return {};
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return Rgb(static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
             static_cast<unsigned char>(rgb[i + 2]));
}

void Image::Set(int x, int y, Color c) {
  if (!Contains(x, y)) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  rgb[i] = static_cast<char>(c.r);
  rgb[i + 1] = static_cast<char>(c.g);
  rgb[i + 2] = static_cast<char>(c.b);
}

std::uint32_t Crc32(std::span<const unsigned char> bytes, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(std::span<const unsigned char> bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (unsigned char byte : bytes) {
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::string EncodePng(const Image& image) {
  // The raw data: each row behind its filter byte (0: none).
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  std::string raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back('\0');
    raw.append(image.rgb, static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }

  // A zlib stream (deflate, 32 KiB window, no dictionary; 0x78 0x01 is a
  // multiple of 31 as the header check asks) of stored blocks of at most
  // 65535 bytes, the last one marked final, then the Adler-32 of the data.
  std::string zlib = {'\x78', '\x01'};
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 0xFFFF);
    const bool final = at + length == raw.size();
    zlib.push_back(final ? '\x01' : '\x00');
    PutLittleEndian16(zlib, static_cast<std::uint32_t>(length));
    PutLittleEndian16(zlib, static_cast<std::uint32_t>(~length & 0xFFFF));
    zlib.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  PutBigEndian32(zlib, Adler32(Bytes(raw)));

  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(image.width));
  PutBigEndian32(header, static_cast<std::uint32_t>(image.height));
  header += {'\x08', '\x02', '\x00', '\x00', '\x00'};  // 8 bits, RGB, deflate, adaptive filters, no interlace

  std::string png = "\x89PNG\r\n\x1A\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

std::string EncodeDib(const Image& image) {
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(image.height);
  std::string dib;
  dib.reserve(40 + pixelBytes);
  PutLittleEndian32(dib, 40);  // biSize
  PutLittleEndian32(dib, static_cast<std::uint32_t>(image.width));
  PutLittleEndian32(dib, static_cast<std::uint32_t>(image.height));  // positive: rows from the bottom
  PutLittleEndian16(dib, 1);                                         // planes
  PutLittleEndian16(dib, 24);                                        // bits per pixel
  PutLittleEndian32(dib, 0);                                         // BI_RGB
  PutLittleEndian32(dib, static_cast<std::uint32_t>(pixelBytes));
  PutLittleEndian32(dib, 3780);  // 96 dots per inch in pixels per metre
  PutLittleEndian32(dib, 3780);
  PutLittleEndian32(dib, 0);  // colours used
  PutLittleEndian32(dib, 0);  // colours important
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t rowStart = dib.size();
    for (int x = 0; x < image.width; ++x) {
      const Color c = image.At(x, y);
      dib.push_back(static_cast<char>(c.b));
      dib.push_back(static_cast<char>(c.g));
      dib.push_back(static_cast<char>(c.r));
    }
    dib.append(rowBytes - (dib.size() - rowStart), '\0');
  }
  return dib;
}

std::string EncodeBmp(const Image& image) {
  const std::string dib = EncodeDib(image);
  constexpr std::uint32_t kFileHeaderBytes = 14;
  std::string bmp = "BM";
  PutLittleEndian32(bmp, static_cast<std::uint32_t>(kFileHeaderBytes + dib.size()));
  PutLittleEndian32(bmp, 0);                      // reserved
  PutLittleEndian32(bmp, kFileHeaderBytes + 40);  // where the pixels start
  bmp += dib;
  return bmp;
}

}  // namespace ui
