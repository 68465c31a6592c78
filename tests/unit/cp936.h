// Text typed in a test as UTF-8, turned into the code page 936 bytes the program holds, so a
// test can write a Chinese caption readably and still compare it byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace zorvik::test {

inline std::string toCp936(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1)) << utf8;
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace zorvik::test
