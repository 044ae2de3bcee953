#include "core/file_object.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using fixtures::TempFolder;

TEST(FileObject, ReadersOpenExistingFilesOnlyAndChangeNoAttributes) {
  TempFolder dir(true);
  file_object f;
  EXPECT_EQ(f.open("all_char.act", OPEN_ALWAYS, GENERIC_READ), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "all_char.act"));
  EXPECT_STRNE(f.error_text(), "");

  fs::path p = dir.write("ACT/All_Char.act", "0123456789");
  fs::permissions(p, fs::perms::owner_read);
  ASSERT_EQ(f.open("act\\ALL_CHAR.ACT", OPEN_ALWAYS, GENERIC_READ), 1);
  EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read);
  EXPECT_STREQ(f.name(), "act\\ALL_CHAR.ACT");
  int start = -1;
  EXPECT_EQ(f.tell(&start), 1);  // the start of the file is a position like any other
  EXPECT_EQ(start, 0);
  char buf[16] = {};
  int len = 4;
  EXPECT_EQ(f.read(buf, &len), 1);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(f.seek(FILE_CURRENT, -2), 2u);  // backwards
  len = 1;
  EXPECT_EQ(f.read(buf, &len), 1);  // a single byte
  EXPECT_EQ(len, 1);
  EXPECT_EQ(buf[0], '2');
  len = 16;
  EXPECT_EQ(f.read(buf, &len), 1);
  EXPECT_EQ(len, 7);
  len = 16;
  EXPECT_EQ(f.read(buf, &len), 1);  // at the end
  EXPECT_EQ(len, 0);
  int pos = -1;
  EXPECT_EQ(f.tell(&pos), 1);
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(f.seek(FILE_BEGIN, -1), 0xFFFFFFFFu);
  EXPECT_EQ(f.seek(FILE_BEGIN, 0), 0u);  // back to the start, which is no failure
  len = 2;
  EXPECT_EQ(f.read(buf, &len), 1);
  EXPECT_EQ(std::string(buf, 2), "01");
  EXPECT_EQ(f.seek_to(3), 4);
  EXPECT_EQ(f.close(), 1);
  EXPECT_STREQ(f.name(), "");
}

TEST(FileObject, WritersCreateAndEndTheirFile) {
  TempFolder dir(true);
  dir.write("0001.bmp", "old contents that are longer");
  file_object f;
  ASSERT_EQ(f.open("0001.BMP", OPEN_ALWAYS, GENERIC_WRITE), 1);
  EXPECT_EQ(f.write_u32(0x11223344u), 1);
  EXPECT_EQ(f.write_all("ab", 2), 1);
  EXPECT_EQ(f.set_eof(), 1);
  f.close();
  EXPECT_EQ(dir.read("0001.bmp"), std::string("\x44\x33\x22\x11"
                                              "ab"));

  EXPECT_EQ(f.open("new.bin", CREATE_NEW, GENERIC_WRITE), 1);
  EXPECT_EQ(f.open("new.bin", CREATE_NEW, GENERIC_WRITE), 0);  // exists now; the object is closed
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.open("0001.bmp", TRUNCATE_EXISTING, GENERIC_WRITE), 1);
  f.close();
  EXPECT_EQ(dir.read("0001.bmp"), "");
  EXPECT_EQ(f.open("none.bin", OPEN_EXISTING, GENERIC_READ | GENERIC_WRITE), 0);
  EXPECT_EQ(f.open("x.bin", 99, GENERIC_WRITE), 0);  // no such disposition
}

// An open lets go of the file held first, also when the new open is refused before any file is
// looked for: nothing can be read from the old file afterwards.
TEST(FileObject, ARefusedOpenStillClosesTheFileHeld) {
  TempFolder dir(true);
  dir.write("a.bin", "abc");
  const struct {
    const char* name;
    int disposition;
    std::uint32_t access;
  } refused[] = {
      {nullptr, OPEN_EXISTING, GENERIC_READ},
      {"x.bin", 99, GENERIC_WRITE},  // no such disposition
      {"none.bin", OPEN_EXISTING, GENERIC_READ},
  };
  for (const auto& r : refused) {
    file_object f;
    ASSERT_EQ(f.open("a.bin", OPEN_EXISTING, GENERIC_READ), 1);
    EXPECT_EQ(f.open(r.name, r.disposition, r.access), 0) << r.disposition;
    EXPECT_FALSE(f.is_open()) << r.disposition;
    char buf[4];
    int len = 3;
    EXPECT_EQ(f.read(buf, &len), 0) << r.disposition;
    EXPECT_EQ(len, 3) << r.disposition;
  }
}

TEST(FileObject, CreateAlwaysMakesANewFileOrEmptiesTheOldOne) {
  TempFolder dir(true);
  dir.write("0002.bmp", "old contents that are longer");
  file_object f;
  for (const char* name : {"0002.bmp", "0003.bmp"}) {
    ASSERT_EQ(f.open(name, CREATE_ALWAYS, GENERIC_WRITE), 1) << name;
    EXPECT_EQ(f.write_all("new", 3), 1);
    EXPECT_EQ(f.close(), 1);
    EXPECT_EQ(dir.read(name), "new") << name;
  }
}

// A close forgets the file: its name and the error met while it was open.
TEST(FileObject, ClosingClearsTheNameAndTheErrorText) {
  TempFolder dir(true);
  dir.write("a.bin", "abc");
  file_object f;
  ASSERT_EQ(f.open("a.bin", OPEN_EXISTING, GENERIC_READ), 1);
  char buf[4];
  int len = 0;
  ASSERT_EQ(f.read(buf, &len), 0);
  ASSERT_STRNE(f.error_text(), "");
  EXPECT_EQ(f.close(), 1);
  EXPECT_STREQ(f.error_text(), "");
  EXPECT_STREQ(f.name(), "");
}

// The descriptor of an open file, found among the process's own; -1 when none names it.
int descriptor_of(const fs::path& file) {
  const fs::path wanted = fs::canonical(file);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == wanted) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// A close the system refuses has still let the descriptor go, and the system may hand its
// number to the next file opened: the object no longer writes through it.
TEST(FileObject, ARefusedCloseKeepsNoDescriptorTheSystemMayReuse) {
  TempFolder dir(true);
  dir.write("b.bin", "");
  file_object f;
  ASSERT_EQ(f.open("a.bin", CREATE_ALWAYS, GENERIC_WRITE), 1);
  const int fd = descriptor_of(dir.path() / "a.bin");
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::close(fd), 0);  // the close below is refused, the descriptor already gone
  EXPECT_EQ(f.close(), 0);
  EXPECT_STRNE(f.error_text(), "");
  const int other = ::open((dir.path() / "b.bin").c_str(), O_WRONLY);
  ASSERT_GE(other, 0);
  if (other != fd) {  // the number now names another file
    ASSERT_EQ(::dup2(other, fd), fd);
    ::close(other);
  }
  int len = 1;
  EXPECT_EQ(f.write("x", &len), 0);
  ::close(fd);
  EXPECT_EQ(dir.read("b.bin"), "") << "the other file was written";
}

// A single byte is written like any other length; a length of 0 is refused and left as it is.
TEST(FileObject, AWriteOfOneByteGoesThroughAndOfNoneIsRefused) {
  TempFolder dir(true);
  file_object f;
  ASSERT_EQ(f.open("one.bin", CREATE_ALWAYS, GENERIC_WRITE), 1);
  int len = 1;
  EXPECT_EQ(f.write("x", &len), 1);
  EXPECT_EQ(len, 1);
  len = 0;
  EXPECT_EQ(f.write("y", &len), 0);
  EXPECT_EQ(len, 0);
  f.close();
  EXPECT_EQ(dir.read("one.bin"), "x");
}

TEST(FileObject, WithoutAFileEveryOperationFailsSoftly) {
  file_object f;
  EXPECT_EQ(f.close(), 1);
  char buf[4];
  int len = 4;
  EXPECT_EQ(f.read(buf, &len), 0);
  EXPECT_EQ(len, 4);
  EXPECT_STRNE(f.error_text(), "");
  EXPECT_EQ(f.write(buf, &len), 0);
  EXPECT_EQ(f.seek(FILE_BEGIN, 0), 0u);
  int pos = 7;
  EXPECT_EQ(f.tell(&pos), 0);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(f.write_all(buf, 4), 0);
  EXPECT_EQ(f.set_eof(), 0);
  TempFolder dir(true);
  dir.write("a.bin", "abc");
  ASSERT_EQ(f.open("a.bin", OPEN_EXISTING, GENERIC_READ), 1);
  len = 0;
  EXPECT_EQ(f.read(buf, &len), 0);  // a zero length is refused
  len = 2;
  EXPECT_EQ(f.read(nullptr, &len), 0);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(f.write(buf, &len), 0);  // a reader cannot write
  EXPECT_EQ(len, 0);
}

// A read the disc refuses part way (here the process's own memory at address 0, which reads as an
// input/output error) fails, and the length says that nothing was read.
TEST(FileObject, AFailedReadLeavesALengthOfNothing) {
  TempFolder dir(true);
  fs::create_symlink("/proc/self/mem", dir.path() / "bad.bin");
  file_object f;
  ASSERT_EQ(f.open("bad.bin", OPEN_EXISTING, GENERIC_READ), 1);
  char buf[8] = {};
  int len = 8;
  EXPECT_EQ(f.read(buf, &len), 0);
  EXPECT_EQ(len, 0);
  EXPECT_STRNE(f.error_text(), "");
}

// A seek the system refuses (before the start of the file) answers the failure mark and says why,
// and the position stays where it was.
TEST(FileObject, ARefusedSeekSaysWhyAndKeepsThePosition) {
  TempFolder dir(true);
  dir.write("a.bin", "abcdef");
  file_object f;
  ASSERT_EQ(f.open("a.bin", OPEN_EXISTING, GENERIC_READ), 1);
  ASSERT_EQ(f.seek(FILE_BEGIN, 2), 2u);
  ASSERT_STREQ(f.error_text(), "");
  EXPECT_EQ(f.seek(FILE_BEGIN, -5), 0xFFFFFFFFu);
  EXPECT_STRNE(f.error_text(), "");
  int pos = -1;
  EXPECT_EQ(f.tell(&pos), 1);
  EXPECT_EQ(pos, 2);
}

}  // namespace
