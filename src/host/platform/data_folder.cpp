/*
 * Chooses the folder for saved data and reads or replaces small files. Resolve only computes a
 * path, SetCurrent stores one in g_current and Ensure makes it exist on disk; none of them calls
 * another, so the caller chains them. ReadFile and WriteFileAtomically work on the path they are
 * given, without consulting g_current, and report failures as errno text.
 */
#include "host/platform/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/storage_sync.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::filesystem::path g_current;

// Unset and empty variables both come back as an empty string, so callers test only for empty.
std::string EnvVar(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path HomeFolder() {
    if (std::string home = EnvVar("HOME"); !home.empty()) return home;
    // Holds the strings that entry points into, so it must live until pw_dir has been copied into
    // the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry still gives 0 here, with found left null, hence both tests.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

std::string ErrnoText() { return std::strerror(errno); }

// Closes fd on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    /// Closes now, reporting the error a deferred write may only show here.
    bool Close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor cannot close the same number again after
        // another open has reused it.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // May accept only part of the data: if 4096 of 10000 bytes go out, the next round starts
        // at the remaining 5904.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

fs::path DataFolder::Resolve(const std::optional<fs::path>& dataDirOption) {
    if (dataDirOption && !dataDirOption->empty()) return *dataDirOption;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (fs::path xdg = EnvVar("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "vonk";
    return HomeFolder() / ".local" / "share" / "vonk";
}

void DataFolder::SetCurrent(fs::path folder) { g_current = std::move(folder); }

const fs::path& DataFolder::Current() { return g_current; }

bool DataFolder::Ensure(const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error) return false;
        // Only a folder we created is narrowed; an existing one keeps the owner's choice.
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    // Adding files to a folder needs both write and search permission. This final test decides the
    // result, whatever became of the permissions call.
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> DataFolder::ReadFile(const fs::path& file, std::string& problem) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        problem = ErrnoText();
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = ErrnoText();
            return std::nullopt;
        }
        // Zero means end of file, so an empty file yields an empty string rather than nullopt.
        if (got == 0) return contents;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

bool DataFolder::WriteFileAtomically(const fs::path& file, std::string_view contents,
                                     std::string& problem) {
    fs::path temporary = file;
    // Appending keeps the temporary file in the target's folder, because rename cannot cross file
    // systems.
    temporary += ".tmp";
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    // fchmod as well: a leftover temporary file keeps its old mode through O_CREAT.
    const bool written = fd.Get() >= 0 && ::fchmod(fd.Get(), 0600) == 0 &&
                         WriteAll(fd.Get(), contents) && ::fsync(fd.Get()) == 0 && fd.Close() &&
                         ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) {
        // Taken before unlink, which could overwrite errno.
        problem = ErrnoText();
        ::unlink(temporary.c_str());
        return false;
    }
    // Sync the folder too, so the rename itself survives a power cut.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is ignored because the new content is already in place under its final name.
    if (dir.Get() >= 0) ::fsync(dir.Get());
    StorageSync::Written();
    return true;
}

}  // namespace host
