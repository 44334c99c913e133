// The system calls under the one save routine and the kept files' folders, where POSIX and
// Windows differ: making a private folder, syncing a file, replacing a kept file in one
// step and making a folder's entries durable. Each returns 0 or an errno value.
#pragma once

#include <cstddef>
#include <string>

// The longest path the system opens, in bytes, without its terminating zero.
std::size_t LongestPathBytes();

// One folder, readable by its owner only where the system has such modes.
int MakeOwnerOnlyFolder(const std::string& path);

// Makes the bytes written to an open file durable.
int SyncFile(int file);

// Puts `from` in the place of `to`, replacing it if it is there, in one step.
int MoveOverKeptFile(const std::string& from, const std::string& to);

// Makes a rename inside `folder` survive a power cut.
int SyncFolder(const std::string& folder);
