// The logic tests' saves land on the fake raylib's in-memory disk (SavesOnTheFakeDisk.cpp).
#pragma once

#include <string>

// The temporary file the next save of `path` writes before renaming it over `path`: a
// test puts it in the fake's failWrites to fail that write.
std::string TemporaryFileOfTheNextSave(const std::string& path);
