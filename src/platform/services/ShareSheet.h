#pragma once
// Sharing a picture with another app. On the desktop "sharing" puts a copy in the user's
// pictures folder and opens it, which is where a person would pick it up from.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace tb {

// Initialised members so callers can name only the fields they set.
struct ShareRequest {
    std::string filePath = {};
    std::string body = {};
    std::string subject = {};
    std::string link = {};
    std::string mimeType = {};
    bool showChooser = false;
    std::string chooserTitle = {};
};

class IShareSheet {
  public:
    virtual ~IShareSheet() = default;
    // False (with a log line) when the file could not be shared.
    virtual bool share(const ShareRequest& request) = 0;
};

class DesktopShareSheet : public IShareSheet {
  public:
    DesktopShareSheet(IUrlOpener& opener, std::filesystem::path targetFolder = defaultFolder());

    bool share(const ShareRequest& request) override;

    // $XDG_PICTURES_DIR/Tailorbird, else the pictures folder named in user-dirs.dirs,
    // else ~/Pictures/Tailorbird.
    static std::filesystem::path defaultFolder();
    // The pictures folder a user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/..." or an
    // absolute folder); empty when it names none. Only its first kMaxUserDirsBytes are read.
    static std::filesystem::path picturesFolderFromUserDirs(std::string_view text,
                                                            const std::filesystem::path& home);
    static constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
    // file:// address of an absolute path, with unsafe bytes percent-encoded.
    static std::string fileUrl(const std::filesystem::path& path);

    const std::filesystem::path& targetFolder() const { return folder_; }

  private:
    IUrlOpener& opener_;
    std::filesystem::path folder_;
};

class RecordingShareSheet : public IShareSheet {
  public:
    bool share(const ShareRequest& request) override {
        shared.push_back(request);
        return true;
    }
    std::vector<ShareRequest> shared;
};

}  // namespace tb
