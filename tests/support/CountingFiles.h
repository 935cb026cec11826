#pragma once
// The disk as the settings file sees it, with its reads and writes counted
// and its writes failing on request.

#include "settings/FileAccess.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

class CountingFiles : public FileAccess {
public:
    int reads = 0;
    int writes = 0;  // writes asked for, failed ones included
    bool failWrites = false;

    int Read(const std::string& path, std::string* contents, std::string* reason) override
    {
        ++reads;
        return FileAccess::Read(path, contents, reason);
    }

    WriteResult Write(const std::string& path, std::string_view contents, std::string* reason) override
    {
        ++writes;
        if (!failWrites)
            return FileAccess::Write(path, contents, reason);
        *reason = path + ": " + std::strerror(ENOSPC);
        return WriteResult::Failed;
    }
};
