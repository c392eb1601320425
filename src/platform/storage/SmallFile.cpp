#include "platform/storage/SmallFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>

namespace qz {

SmallFileResult ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* why) {
    out.clear();
    auto fail = [why](SmallFileResult result, std::string text) {
        if (why) *why = std::move(text);
        return result;
    };
    // Non-blocking, so opening a pipe with no writer cannot hang; the type is checked on the open
    // file itself, so it cannot change between the check and the read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(SmallFileResult::Missing, "there is no such file");
        return fail(SmallFileResult::Unreadable, std::strerror(err));
    }
    struct stat info {};
    SmallFileResult result = SmallFileResult::Read;
    std::string problem;
    if (fstat(fd, &info) != 0) {
        result = SmallFileResult::Unreadable;
        problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result = SmallFileResult::NotRegular;
        problem = "it is not a regular file";
    } else if (size_t(info.st_size) > maxBytes) {
        result = SmallFileResult::TooLarge;
        problem = fmt::format("it is larger than {} bytes", maxBytes);
    } else {
        // The file may grow while it is read: one byte past the limit is enough to tell.
        out.resize(maxBytes + 1);
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = SmallFileResult::Unreadable;
                problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        out.resize(got);
        if (result == SmallFileResult::Read && got > maxBytes) {
            result = SmallFileResult::TooLarge;
            problem = fmt::format("it is larger than {} bytes", maxBytes);
        }
    }
    close(fd);
    if (result != SmallFileResult::Read) {
        out.clear();
        return fail(result, problem);
    }
    return result;
}

} // namespace qz
