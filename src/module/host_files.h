// Whole files of the host, named as the shell names them, for the options that work without a
// terminal (--check, --compile, --import). Only regular files are read or replaced: a FIFO
// would hold the program until something wrote to it, and a device is no file of the kit's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// The file's bytes; false with the reason in words when it cannot be read.
bool readHostFile(const std::filesystem::path& path, std::string& bytes, std::string& why);

// Written beside the target and renamed over it only when every byte is on the disk, so a
// failure leaves whatever was there; false with the reason in words.
bool writeHostFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

}  // namespace qm
