/*
 * Creates a randomly named folder under the system's temporary directory, writes test files into
 * it and deletes it on destruction.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>

namespace testsupport {

TempFolder::TempFolder()
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("orvalen-test-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::PathOf(const std::string& name) const
{
    return (path_ / name).string();
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    return WriteText(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempFolder::WriteText(const std::string& name, const std::string& text) const
{
    const std::string file = PathOf(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

} // namespace testsupport
