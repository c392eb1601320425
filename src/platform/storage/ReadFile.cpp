#include "platform/storage/ReadFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>

namespace qz {

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Non-blocking, so opening a FIFO with no writer returns at once; the type is then checked on
    // what was opened, not on a name that could change in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (st.st_size < 0 || size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(fmt::format("larger than {} bytes", maxBytes));
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        // A file that grows while it is read is held to the same limit.
        if (text.size() > maxBytes) {
            ::close(fd);
            return fail(fmt::format("larger than {} bytes", maxBytes));
        }
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

} // namespace qz
