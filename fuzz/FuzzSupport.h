#pragma once
// Shared by the fuzz targets: inputs that must come from a file are written to one scratch file
// per process, in memory-backed storage when there is some.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline std::string ScratchPath(std::string_view name) {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    const auto dir =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return (dir / ("fieldops-fuzz-" + std::to_string(getpid()) + "-" + std::string(name))).string();
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
