#pragma once
#include "support/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A real 64 KB tmpfs mounted on a fresh temporary folder: a disk that fills up, where the
// kernel itself answers ENOSPC. Mounting needs the right to mount; where that is refused,
// Mounted is false and Refusal says why (the tests then skip with it).
class SmallDisk {
public:
    SmallDisk()
    {
        if (::mount("tmpfs", Folder.Path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0)
            Mounted = true;
        else
            Refusal = std::string("cannot mount a 64 KB tmpfs here (") + std::strerror(errno) + ")";
    }
    ~SmallDisk()
    {
        if (Mounted) ::umount2(Folder.Path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    std::string File(const std::string& name) const { return Folder.Path + "/" + name; }

    // Takes every free byte with the file "filler", to the last partial block.
    void Fill() const
    {
        const int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {}
        while (::write(fd, block.data(), 1) > 0) {}
        ::close(fd);
    }

    // The names in the disk's folder, sorted: what a failed write must not leave behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder Folder;
    bool Mounted = false;
    std::string Refusal;
};
