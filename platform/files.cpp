/*
 * Turns game paths (drive letters, '\' or '/' separators, Big5 names, any ASCII case) into host
 * paths, looking each component up case-insensitively in the real folder. When redirection is set,
 * it also sends chosen written files below the game root to a user folder. On top of that sit
 * whole-file helpers, an atomic file replace and the File descriptor wrapper. Every failure path
 * stores an errno value in a per-thread last error, and File also keeps its own copy with text.
 * Set up redirection before any path lookup, since every later call reads it.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/drives.h"

namespace platform {
namespace {

// Each thread has its own last error. It is only overwritten on failure, so a success leaves the
// previous code in place.
thread_local int thread_error = 0;

// Keeps errno as the thread's last error and answers false, for the failure paths.
bool note_error(int code) {
  thread_error = code;
  return false;
}

// Big5 lead bytes span 0x81..0xFE, and their trail byte may be 0x5C ('\'), so it must never be
// taken for a separator or case-folded.
bool is_big5_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool is_separator(char c) { return c == '\\' || c == '/'; }
char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Splits a path into components at '\' and '/', never at the byte after a Big5 lead byte.
std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0, i = 0;
  // Empty components are dropped, so "a\\b//c" and "\\a\\b\\c" both give "a", "b", "c". A lead
  // byte in the last position is treated as a single byte.
  while (i < path.size()) {
    if (is_big5_lead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      i += 2;
    } else if (is_separator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  if (i > start) parts.push_back(path.substr(start, i - start));
  return parts;
}

// Equal up to ASCII case; both bytes of a Big5 character must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  // Only single bytes are folded; a trail byte that happens to be an ASCII letter must match
  // exactly.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (is_big5_lead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

std::string join(const std::string& folder, std::string_view name) {
  // An empty folder means the current folder, so the name is returned unchanged. A folder ending
  // in '/' gets no second slash.
  if (folder.empty()) return std::string(name);
  std::string out = folder;
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

// The entry of folder that name stands for: the name itself when it exists, else the
// smallest entry equal to it up to case; empty when there is none.
std::string find_entry(const std::string& folder, std::string_view name) {
  std::string exact = join(folder, name);
  struct stat st {};
  // lstat lets an exact-named dangling symlink still count. Without an exact match, the byte-wise
  // smallest match wins, so readdir order cannot change the result: for "readme.txt" with
  // "README.TXT" and "ReadMe.txt", 'E' (0x45) sorts before 'e' (0x65), giving "README.TXT".
  if (::lstat(exact.c_str(), &st) == 0) return std::string(name);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (same_name(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

// Append is write-only and ReadCreate creates but reads only. Any other value falls back to
// read-only.
int open_flags(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
      return O_RDONLY;
    case File::Mode::ReadWrite:
      return O_RDWR;
    case File::Mode::CreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
    case File::Mode::CreateAlways:
      return O_RDWR | O_CREAT | O_TRUNC;
    case File::Mode::OpenAlways:
      return O_RDWR | O_CREAT;
    case File::Mode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case File::Mode::ReadCreate:
      return O_RDONLY | O_CREAT;
  }
  return O_RDONLY;
}

// Keeps writing after short writes and retries on EINTR. The first real error is stored as the
// thread's error.
bool write_fully(int fd, const void* data, std::size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return note_error(errno);
    }
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

// Makes temporary names unique within the process; the pid in the name separates processes.
std::atomic<unsigned> temp_counter{0};

// The redirection of written files (redirect_written_files); set once at start-up.
struct WrittenFiles {
  std::string game_root;
  std::string user_root;  // empty: no redirection
  std::vector<std::string> names;
};
// Read by every lookup without locking, which is why it must be set before lookups begin.
WrittenFiles written_files;

enum class Access { Read, Write };

// The part of an absolute host path below folder ("" when it is the folder itself), or nothing
// when the path lies outside it.
bool below_folder(std::string_view path, std::string_view folder, std::string_view& rest) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  // Example: path "/g/save/x" with folder "/g/" is trimmed to "/g" and gives rest "save/x". "/gx"
  // is rejected by the separator check below, and for folder "/" the rest is everything after the
  // leading slash.
  if (path.substr(0, folder.size()) != folder) return false;
  if (path.size() == folder.size()) {
    rest = {};
    return true;
  }
  if (path[folder.size()] != '/' && folder != "/") return false;
  rest = path.substr(folder.size() + (folder == "/" ? 0 : 1));
  return true;
}

// Only the first component below the game root is compared, up to ASCII case.
bool is_written_name(std::string_view component) {
  for (const std::string& name : written_files.names)
    if (same_name(component, name)) return true;
  return false;
}

std::string host_path_for(std::string_view game_path, Access access);

}  // namespace

namespace {
std::string plain_host_path(std::string_view game_path) {
  std::string resolved;
  std::string_view rest = game_path;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    // A drive letter is replaced by its mapped mount point, a leading separator makes the path
    // absolute, and anything else stays relative to the current folder.
    char letter = rest[0] >= 'a' ? char(rest[0] - 'a' + 'A') : rest[0];
    resolved = drive_mount_point(letter);
    if (resolved.empty()) return {};  // a letter that stands for nothing resolves nowhere
    rest.remove_prefix(2);
  } else if (!rest.empty() && is_separator(rest[0])) {
    resolved = "/";
  }
  // Once a component is missing there is no folder to search, so the rest are appended as spelled.
  // "." and ".." are never looked up. Example: with D mapped to /mnt/cd, "D:\\DATA\\new\\x" where
  // only "data" exists gives "/mnt/cd/data/new/x".
  bool folder_exists = true;  // while true, components are looked up in the folder so far
  for (std::string_view part : split_components(rest)) {
    if (part == "." || part == ".." || !folder_exists) {
      resolved = join(resolved, part);
      continue;
    }
    std::string entry = find_entry(resolved, part);
    if (entry.empty()) {
      folder_exists = false;
      entry = part;
    }
    resolved = join(resolved, entry);
  }
  // A non-empty game path that yields no components stands for the current folder.
  if (resolved.empty() && !game_path.empty()) resolved.push_back('.');
  return resolved;
}

// The host path of a game path, taking the redirection of written files into account.
std::string host_path_for(std::string_view game_path, Access access) {
  // Relative results are made absolute against the current folder before they are compared with
  // the game root. Example: names {"save"}, game root /g, user root /u, current folder /g. A write
  // of "save\\1.dat" goes to /u/save/1.dat; a read uses that path only if it exists, else
  // /g/save/1.dat.
  std::string path = plain_host_path(game_path);
  if (written_files.user_root.empty() || path.empty()) return path;
  std::string absolute = path[0] == '/' ? path : join(current_dir(), path);
  std::string_view rest;
  if (!below_folder(absolute, written_files.game_root, rest)) return path;
  std::vector<std::string_view> parts = split_components(rest);
  if (parts.empty() || !is_written_name(parts.front())) return path;
  // The user-side path is resolved again, so its case is matched against the user folder.
  std::string user = plain_host_path(join(written_files.user_root, rest));
  if (access == Access::Write) return user;
  struct stat st {};
  return ::lstat(user.c_str(), &st) == 0 ? user : path;
}
}  // namespace

std::string host_path(std::string_view game_path) { return host_path_for(game_path, Access::Read); }

void redirect_written_files(std::string game_root, std::string user_root, std::vector<std::string> names) {
  written_files = WrittenFiles{std::move(game_root), std::move(user_root), std::move(names)};
}

// Uses the unredirected path and needs both write and search permission on the folder.
bool folder_writable(std::string_view game_path) {
  std::string path = plain_host_path(game_path);
  if (path.empty()) return note_error(ENOENT);
  return ::access(path.c_str(), W_OK | X_OK) == 0 || note_error(errno);
}

bool create_host_folders(const std::string& host_folder) {
  if (host_folder.empty()) return note_error(ENOENT);
  // Makes each prefix in turn, starting the search at index 1 so a leading "/" is never a prefix.
  // "/a/b" gives mkdir("/a") and then mkdir("/a/b"). EEXIST is allowed along the way.
  for (std::size_t slash = host_folder.find('/', 1);; slash = host_folder.find('/', slash + 1)) {
    std::string part = host_folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return note_error(errno);
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  // EEXIST can also come from a file, hence the final check that the whole path is a folder.
  if (::stat(host_folder.c_str(), &st) != 0) return note_error(errno);
  return S_ISDIR(st.st_mode) || note_error(ENOTDIR);
}

std::string user_data_home() {
  // Environment values count only when absolute; with neither usable the answer is "".
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return join(home, ".local/share");
  return {};
}

bool file_exists(std::string_view game_path) {
  // Directories and non-regular files count as absent, because File::open refuses them.
  File f;
  return f.open(game_path, File::Mode::Read);
}

bool folder_exists(std::string_view game_path) {
  struct stat st {};
  std::string path = host_path(game_path);
  if (::stat(path.c_str(), &st) != 0) return note_error(errno);
  // An existing non-folder gives false without touching the last error.
  return S_ISDIR(st.st_mode);
}

bool delete_file(std::string_view game_path) {
  std::string path = host_path_for(game_path, Access::Write);
  // A file that is already gone counts as deleted. The write path means a redirected file is
  // deleted from the user folder.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return note_error(errno);
}

bool create_folder(std::string_view game_path) {
  std::string path = host_path_for(game_path, Access::Write);
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  int code = errno;
  struct stat st {};
  // An existing folder counts as success, while an existing file keeps the EEXIST failure.
  if (code == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  return note_error(code);
}

std::string current_dir() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // On ERANGE the buffer doubles until it passes 1 MiB; any other failure gives "".
    if (errno != ERANGE || buf.size() > (1u << 20)) {
      note_error(errno);
      return {};
    }
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

int last_error_code() { return thread_error; }

std::string error_text(int code) {
  char buf[256];
  // The GNU strerror_r returns the text, which may or may not be in buf.
  return ::strerror_r(code, buf, sizeof buf);
}

bool read_whole_file(std::string_view game_path, std::vector<std::uint8_t>& out, std::size_t max_bytes) {
  out.clear();
  File f;
  if (!f.open(game_path, File::Mode::Read)) return false;
  long long size = f.size();
  if (size < 0) return false;
  // The size is checked before reading, so an oversized file allocates nothing and fails with
  // EFBIG.
  if (std::uint64_t(size) > max_bytes) return note_error(EFBIG);
  out.resize(std::size_t(size));
  long long got = f.read(out.data(), out.size());
  if (got < 0) {
    out.clear();
    return false;
  }
  out.resize(std::size_t(got));  // a file that shrank meanwhile gives what it still has
  return true;
}

bool write_file_atomic(std::string_view game_path, const void* data, std::size_t size) {
  std::string target = host_path_for(game_path, Access::Write);
  if (target.empty()) return note_error(ENOENT);
  std::size_t slash = target.rfind('/');
  // The temporary file goes in the target's own folder, so the rename stays on one filesystem and
  // replaces the target in a single step.
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp;
  int fd = -1;
  // Temporary names look like ".NAME.tmpPID_N". Up to 100 names are tried when they already exist;
  // any other open error ends at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = join(slash == std::string::npos ? "" : folder,
                "." + base + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(temp_counter++));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return note_error(errno);
  }
  if (fd < 0) return note_error(EEXIST);
  // A file that replaces another keeps the other's permissions.
  struct stat old {};
  // A failure to copy the permissions is ignored.
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  // The order is write, fsync, close, rename, so the target is only replaced once the data is on
  // disk.
  bool ok = write_fully(fd, data, size) && (::fsync(fd) == 0 || note_error(errno));
  if (::close(fd) != 0 && ok) ok = note_error(errno);
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = note_error(errno);
  if (!ok) {
    // The first error is saved before the temporary file is removed, so it is the one reported.
    int code = thread_error;
    ::unlink(temp.c_str());
    return note_error(code);
  }
  // The rename itself is made lasting by flushing the folder.
  int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

// An error from closing here is recorded on the object being destroyed and the thread, and is not
// reported to the caller.
File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), last_error_code_(other.last_error_code_), last_error_(std::move(other.last_error_)) {
  // The moved-from file no longer owns the descriptor, so only one object closes it.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    last_error_code_ = other.last_error_code_;
    last_error_ = std::move(other.last_error_);
    other.fd_ = -1;
  }
  return *this;
}

// Records the code and its text on this file, as well as the thread's error.
bool File::fail(int code) {
  last_error_code_ = code;
  last_error_ = error_text(code);
  return note_error(code);
}

bool File::open(std::string_view game_path, Mode mode) {
  close();
  // Every mode but Read, ReadCreate included, resolves to the write side of the redirection.
  std::string path = host_path_for(game_path, mode == Mode::Read ? Access::Read : Access::Write);
  if (path.empty()) return fail(ENOENT);
  // Non-blocking only while opening, so that a named pipe cannot hold the game up.
  int fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return fail(errno);
  struct stat st {};
  int code = 0;
  if (::fstat(fd, &st) != 0)
    code = errno;
  else if (S_ISDIR(st.st_mode))
    code = EISDIR;
  else if (!S_ISREG(st.st_mode))
    code = EINVAL;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    code = errno;
  // Folders fail with EISDIR and other non-regular files with EINVAL. Otherwise the non-blocking
  // flag is cleared, so later reads and writes block normally.
  if (code != 0) {
    ::close(fd);
    return fail(code);
  }
  fd_ = fd;
  return true;
}

bool File::close() {
  if (fd_ < 0) return true;
  int fd = fd_;
  // The descriptor is forgotten before closing, so a failed close is never retried on a number
  // that may be reused.
  fd_ = -1;
  // Linux releases the descriptor even when close reports an error.
  if (::close(fd) != 0) return fail(errno);
  return true;
}

long long File::read(void* buf, std::size_t len) {
  if (fd_ < 0) {
    fail(EBADF);
    return -1;
  }
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  // Stops early only at end of file, so a short count means end of file. An error after some data
  // returns -1 and loses the count.
  while (done < len) {
    ssize_t n = ::read(fd_, p + done, len - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      {
        fail(errno);
        return -1;
      }
    }
    if (n == 0) break;
    done += std::size_t(n);
  }
  return static_cast<long long>(done);
}

long long File::write(const void* buf, std::size_t len) {
  if (fd_ < 0) {
    fail(EBADF);
    return -1;
  }
  auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < len) {
    ssize_t n = ::write(fd_, p + done, len - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      // Unlike read, a failure after some bytes returns the count written so far; the error is
      // still recorded.
      return done > 0 ? static_cast<long long>(done) : -1;
    }
    done += std::size_t(n);
  }
  return static_cast<long long>(done);
}

long long File::seek(long long distance, int whence) {
  if (fd_ < 0) {
    fail(EBADF);
    return -1;
  }
  // whence 0, 1 and 2 stand for SEEK_SET, SEEK_CUR and SEEK_END; any other value fails with
  // EINVAL.
  int how = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
  if (whence < 0 || whence > 2) {
    fail(EINVAL);
    return -1;
  }
  off_t pos = ::lseek(fd_, off_t(distance), how);
  if (pos < 0) {
    fail(errno);
    return -1;
  }
  return pos;
}

long long File::size() const {
  struct stat st {};
  // Being const, it sets only the thread's error and leaves the file's own error unchanged.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    note_error(fd_ < 0 ? EBADF : errno);
    return -1;
  }
  return st.st_size;
}

bool File::truncate_here() {
  if (fd_ < 0) return fail(EBADF);
  // Cuts the file at the current position, dropping everything after it.
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(fd_, pos) != 0) return fail(errno);
  return true;
}

bool File::flush() {
  if (fd_ < 0) return fail(EBADF);
  // Waits until the data has reached the disk, via fsync.
  if (::fsync(fd_) != 0) return fail(errno);
  return true;
}

}  // namespace platform
