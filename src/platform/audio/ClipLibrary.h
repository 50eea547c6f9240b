#pragma once
// Every clip of a folder, by file stem ("hit.wav" is "hit").
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tb {

class ClipLibrary {
  public:
    // Loads every *.wav directly in folder; a file that fails is logged and skipped.
    // Returns how many loaded. A missing folder is one error line and 0.
    int loadFolder(const std::filesystem::path& folder);
    // Adds or replaces a clip under its own name.
    void add(AudioClipPtr clip);

    // nullptr when absent.
    AudioClipPtr find(const std::string& name) const;
    // Like find, but an absent clip is an error line.
    AudioClipPtr get(const std::string& name) const;
    bool contains(const std::string& name) const { return clips_.count(name) != 0; }
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

  private:
    std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace tb
