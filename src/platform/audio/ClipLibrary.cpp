/*
 * Keeps shared clips in a map keyed by clip name, filled from a folder of WAV files or one clip at
 * a time. Loading lists the files, sorts them, decodes each and adds those that succeed.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Log.h"

namespace tb {

int ClipLibrary::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        Log::errorf("Sound folder {} cannot be read: {}", folder.string(), ec.message());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        // An entry whose type cannot be read counts as not regular and is skipped instead of
        // throwing.
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc)) continue;
        auto ext = entry.path().extension().string();
        // Lower-casing lets "HIT.WAV" match too; the unsigned char keeps bytes above 127 from
        // reaching tolower as negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".wav") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // stable order, so a duplicate stem resolves the same way
    int loaded = 0;
    for (const auto& path : files) {
        if (auto clip = AudioClip::fromFile(path.stem().string(), path)) {
            // A later file with the same stem replaces the earlier one yet still counts, so the
            // total can exceed size().
            add(std::move(clip));
            ++loaded;
        }
    }
    Log::infof("Sound folder {}: {} clips", folder.string(), loaded);
    return loaded;
}

void ClipLibrary::add(AudioClipPtr clip) {
    if (!clip) return;
    auto name = clip->name();
    // Replacing only changes the map's pointer; whoever holds the old clip keeps it alive.
    clips_[name] = std::move(clip);
}

AudioClipPtr ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

AudioClipPtr ClipLibrary::get(const std::string& name) const {
    auto clip = find(name);
    if (!clip) Log::errorf("Sound clip '{}' is not loaded", name);
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace tb
