#include "pc/memory_image.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>
#endif

namespace skel {
namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::uint8_t kMagic = 0xFD;

std::string byteCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

// The header is 0xFD, a segment and an offset (ignored) and the data length,
// all 16-bit low byte first. The length must be the destination's size: a
// larger one would write past it, a smaller one would leave it half filled.
std::string memoryImageFrom(std::span<const std::uint8_t> bytes,
                            std::span<std::uint8_t> destination) {
    if (bytes.size() < kHeaderSize) {
        return "too short for a memory-image header (" + byteCount(bytes.size()) + ")";
    }
    if (bytes[0] != kMagic) {
        static const char kDigits[] = "0123456789ABCDEF";
        return std::string("not a memory image (first byte 0x") + kDigits[bytes[0] >> 4] +
               kDigits[bytes[0] & 0xF] + ", not 0xFD)";
    }
    std::size_t length = bytes[5] | (bytes[6] << 8);
    if (length != destination.size()) {
        return "length field " + std::to_string(length) + " is not the expected " +
               std::to_string(destination.size()) + " bytes";
    }
    std::size_t got = std::min(bytes.size() - kHeaderSize, length);
    if (got < length) {
        return "data is short: " + std::to_string(got) + " of " + std::to_string(length) + " bytes";
    }
    std::copy_n(bytes.begin() + kHeaderSize, length, destination.begin());
    return "";
}

#ifndef __EMSCRIPTEN__
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Reads until the buffer is full or the file ends; the count read, or -1.
long readFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

}  // namespace

// No more than the header and the data are read. O_NONBLOCK keeps the open
// of a FIFO from waiting for a writer; the type is checked on the open file
// so that it cannot change between check and read.
std::string readMemoryImage(const std::string& path, std::span<std::uint8_t> destination) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return systemError("cannot open");
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return systemError("cannot read");
    if (!S_ISREG(info.st_mode))
        return std::string("not a regular file (") + kindOf(info.st_mode) + ")";

    std::vector<std::uint8_t> bytes(kHeaderSize + destination.size());
    long got = readFully(file.get(), bytes);
    if (got < 0) return systemError("cannot read");
    bytes.resize(static_cast<std::size_t>(got));
    return memoryImageFrom(bytes, destination);
}
#endif

}  // namespace skel
