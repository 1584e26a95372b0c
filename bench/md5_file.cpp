// Prints the MD5 digest of each file named on the command line, like md5sum,
// with the installer's own MD5: the benchmark times it against md5sum and
// openssl on the same files.
#include <cstdio>
#include <vector>

#include "gaugepatcher/md5.h"

int main(int argc, char** argv) {
  std::vector<char> buffer(1 << 20);
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    if (file == nullptr) {
      std::perror(argv[i]);
      return 1;
    }
    gaugepatcher::Md5 md5;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) md5.Update(buffer.data(), n);
    std::fclose(file);
    std::printf("%s  %s\n", gaugepatcher::DigestText(md5.Finish()).c_str(), argv[i]);
  }
  return 0;
}
