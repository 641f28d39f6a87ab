// A directory of its own for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class CTempDir {
public:
    CTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quilltest.XXXXXX").string();
        // mkdtemp replaces the six X's with a unique suffix and creates the directory for its
        // owner alone. When it fails, the path is empty.
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTempDir()
    {
        std::error_code ec;
        // The error_code form keeps a failing removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    CTempDir(const CTempDir &) = delete;
    CTempDir &operator=(const CTempDir &) = delete;

    std::string File(const std::string &name) const { return m_path + "/" + name; }
    const std::string &Path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Truncation replaces any earlier contents completely.
    out << bytes;
}
