/*
 * Picks the phone or tablet sprite folder by the display check and hands its sprites, by index, to
 * the matching list of renderers. AlreadyLoaded lets this happen once, so the scene has to set the
 * check and fill the lists before Load_Resources runs.
 */
#include "editor/ResourceManager.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

ResourceManager::ResourceManager() {
    ops_.add("Load_Resources", [this] { Load_Resources(); });
}

void ResourceManager::Load_Resources() {
    if (AlreadyLoaded) return;
    int profile = 1;
    if (_ResolutionChecking)
        profile = _ResolutionChecking();
    else
        tb::Log::info("ResourceManager: no display check, using the phone set");
    // A profile other than 1 takes the tablet set, not just 0.
    const bool phone = profile == 1;
    tb::Log::info(phone ? "LoadingForm_iPhone" : "LoadingForm_iPad");
    auto* library = runtime().services().get<tb::SpriteLibrary>();
    if (!library) {
        // A build without pictures (tests, tools): the renderers keep what they have.
        tb::Log::info("ResourceManager: no sprite library, nothing to load");
        // Set here too, so later calls return at once and do not look for the library again.
        AlreadyLoaded = true;
        return;
    }
    const auto& folder = library->folder(phone ? "iPhone" : "iPad");
    Resource_Images.insert(Resource_Images.end(), folder.begin(), folder.end());
    auto& renderers = phone ? iPhone : iPad;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // A list longer than the folder is a scene fault; the extra renderers keep their sprites.
        if (i >= Resource_Images.size()) {
            tb::Log::errorf("ResourceManager: {} renderers but only {} sprites", renderers.size(),
                            Resource_Images.size());
            break;
        }
        tb::GameObject* target = renderers[i].get();
        // An empty slot still uses up its index: with slot 1 empty, slot 2 still gets sprite 2.
        if (!target) continue;
        if (auto* r = target->getComponent<tb::SpriteRenderer>())
            r->setSprite(Resource_Images[i]);
        else if (auto* img = target->getComponent<tb::UiImage>())
            img->setSprite(Resource_Images[i]);
    }
    AlreadyLoaded = true;
}
