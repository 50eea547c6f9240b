/*
 * Turns a tab-separated index into a map from relative picture path to size and visible part, and
 * writes the same format back. load reads the file whole and hands it to parse, which checks a
 * line completely before storing it. Neither empties the map first: a second index adds to the
 * pictures already there, and a repeated path takes the later entry.
 */
#include "platform/render/ArtPack.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/Image.h"

namespace tb {

bool ArtPack::load(const std::filesystem::path& indexFile) {
    std::error_code ec;
    if (!std::filesystem::exists(indexFile, ec)) return false;
    std::ifstream f(indexFile, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    if (!f && !f.eof()) {
        Log::errorf("art pack: cannot read {}", indexFile.string());
        return false;
    }
    parse(text.str(), indexFile.string());
    return true;
}

void ArtPack::parse(std::string_view text, std::string_view origin) {
    int lineNo = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view ln = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (ln.empty()) continue;
        std::vector<std::string_view> f;
        for (std::size_t at = 0;;) {
            const auto tab = ln.find('\t', at);
            // Empty fields are kept, so two tabs in a row still add a field and the test for seven
            // below stays exact.
            f.push_back(ln.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        int v[6] = {};
        bool ok = f.size() == 7 && !f[0].empty();
        for (int i = 0; ok && i < 6; ++i) {
            const auto s = f[static_cast<std::size_t>(i + 1)];
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v[i]);
            // from_chars has to use up the whole field: "12px", " 12" and an empty field are all
            // refused.
            ok = r.ec == std::errc{} && r.ptr == s.data() + s.size() && v[i] >= 0 && v[i] <= Image::kMaxSide;
        }
        // The visible part lies inside the picture, or is empty.
        const PackedPicture p{v[0], v[1], {v[2], v[3], v[4], v[5]}};
        // A picture 100 wide whose visible part starts at x 90 and is 20 wide is refused, since
        // 110 > 100.
        ok = ok && p.fullWidth > 0 && p.fullHeight > 0 &&
             (p.visible.empty() ||
              (p.visible.x + p.visible.w <= p.fullWidth && p.visible.y + p.visible.h <= p.fullHeight));
        // A path that climbs out of the pack is refused, whatever wrote it.
        ok = ok && f[0].front() != '/' && f[0].find("..") == std::string_view::npos;
        if (!ok) {
            Log::errorf("art pack: {} line {} is not a picture entry, skipped", origin, lineNo);
            continue;
        }
        pictures_[std::string(f[0])] = p;
    }
}

// relative goes in unescaped, so it must hold no tab or line break: parse splits on both.
std::string ArtPack::line(const std::string& relative, const PackedPicture& p) {
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\n", relative, p.fullWidth, p.fullHeight, p.visible.x,
                       p.visible.y, p.visible.w, p.visible.h);
}

// The pointer leads into the map, where adding other pictures does not move it.
const PackedPicture* ArtPack::find(std::string_view relative) const {
    auto it = pictures_.find(relative);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace tb
