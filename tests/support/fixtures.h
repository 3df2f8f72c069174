// Small helpers shared by the test programs.
#pragma once
#include <string>

namespace testing_support {

// A fresh empty folder under the system's temporary folder, ending in '/'; removed with
// everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Writes a file below the folder (creating folders on the way); returns its path.
    std::string Write(const std::string& name, const std::string& contents) const;

  private:
    std::string path_;
};

std::string ReadFile(const std::string& path);

} // namespace testing_support
