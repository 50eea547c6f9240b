#include "scenes/MainScene.h"

#include "kit/Catalogue.h"
#include "scenes/CharacterStage.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "editor/HandHint.h"
#include "editor/PlusAnimation.h"
#include "editor/ResourceManager.h"
#include "editor/Thumbnails.h"
#include "shell/HomeScreen.h"
#include "shell/ShellObjects.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace scenes {

// The catalogue and the kit are this folder's vocabulary.
using namespace kit;

using tb::GameObject;
using tb::Vec2;

namespace {

using namespace palette;

// Reference layout (canvas units, origin at the centre, y up).
constexpr float kCategoryButton = 68;   // category buttons, square
constexpr float kCategoryStep = 74;
constexpr float kCategoryBarHeight = 84;
constexpr float kItemBarHeight = 150;
constexpr float kThumb = 120;
constexpr float kThumbStep = 132;
constexpr float kTopButton = 84;
// The character art is 6.4 world units tall; this fits it between the top buttons and the bars.
constexpr float kCharacterScale = 0.74f;
constexpr float kCharacterLift = 1.12f;

// The removal operation of each category (empty: none).
std::string_view removalOp(int category) {
    switch (category) {
        case kit::Bottoms: return "RemovePent";
        case kit::Tops: return "RemoveShirt";
        case kit::Shoes: return "RemoveShoes";
        case kit::Hair: return "RemoveHair";
        case kit::Eyes: return "RemoveEye";
        case kit::Background: return "Removepatern";
        case kit::Eyebrows: return "RemoveEyeBrows";
        case kit::Mouth: return "RemoveMouth";
        case kit::Nose: return "RemoveNose";
        case kit::Glasses: return "Removeglass";
        case kit::Scarf: return "RemoveScarf";
        case kit::Wings: return "RemoveWings";
        case kit::Accessories: return "RemoveAccess";
        case kit::Gloves: return "RemoveGloves";
        case kit::FullLength: return "RemoveFullCloth";
        default: return {};
    }
}

// How many thumbnails a category's bar offers: every item, except that each background picture
// with a phone and a tablet variant is offered once (Replacement picks the variant).
int offeredCount(int character, int category) {
    const int n = kit::itemCount(character, category);
    const int plain = kit::kPlainBackgrounds;
    if (category == kit::Background && n > plain) return plain + (n - plain) / 2;
    return n;
}

using Builder = tb::ui::UiBuilder;

// A wide text button.
GameObject& textButton(Builder& b, const std::string& name, GameObject& parent, Vec2 pos, const std::string& label,
                       tb::Behaviour* target, std::string_view op, bool primary = true) {
    GameObject& o = b.centred(name, parent, pos, {260, 80});
    b.image(o, primary ? ui::kButton : ui::kButtonAlt, primary ? kAccent : kPaper);
    b.button(o, target, op);
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 30, primary ? kWhite : kInk);
    return o;
}

// A dimmed full-screen layer with a dialog in the middle.
GameObject& dialog(Builder& b, const std::string& name, GameObject& parent, const std::string& title,
                   const std::string& message) {
    GameObject& panel = b.stretched(name, parent);
    b.plain(panel, kDim);
    GameObject& box = b.rect("Dialog", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 400});
    b.image(box, ui::kPanel, kPaper, tb::ui::Fit::Fill);
    GameObject& t = b.rect("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -40}, {560, 60});
    b.text(t, title, 38, kInk);
    GameObject& m = b.rect("Message", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {560, 90});
    b.text(m, message, 26, kInk).setWrap(true);
    return panel;
}

// While the picker is open its button wears the plain tab of the category's button; this puts
// the category's icon on it, so the player sees what the colour goes to.
class PickerCategoryIcon : public tb::Behaviour {
public:
    tb::Ref<tb::GameObject> icon;
    tb::Ref<CanvasController> cc;
    tb::SpritePtr closedSprite;
    std::vector<tb::SpritePtr> icons;  // by category index

    void update() override {
        auto* img = gameObject().getComponent<tb::UiImage>();
        if (!img || !icon) return;
        const bool open = img->sprite() != closedSprite;
        const int category = cc ? cc->SelectButon : -1;
        tb::SpritePtr s = open && category >= 0 && category < static_cast<int>(icons.size())
                              ? icons[static_cast<std::size_t>(category)]
                              : nullptr;
        icon->setActive(s != nullptr);
        if (s)
            if (auto* iconImage = icon->getComponent<tb::UiImage>(); iconImage && iconImage->sprite() != s)
                iconImage->setSprite(s);
    }
    std::string_view typeName() const override { return "PickerCategoryIcon"; }
};

}  // namespace

// ---- extensions

std::vector<MainSceneExtension>& mainSceneExtensions() {
    static std::vector<MainSceneExtension> list;
    return list;
}

void addMainSceneExtension(std::string name, MainSceneBuilder build) {
    auto& list = mainSceneExtensions();
    for (auto& e : list)
        if (e.name == name) {
            e.build = std::move(build);
            return;
        }
    list.push_back({std::move(name), std::move(build)});
}

tb::SpritePtr spriteOrPlaceholder(tb::Runtime& rt, const std::string& relativePath) {
    return kit::uiArtSprite(rt, relativePath);
}

GameObject* MainSceneParts::thumbnail(int character, int category, int option) const {
    // Looked up through the controller's bars: while the scene is being built, the runtime's
    // finders do not see its objects yet.
    auto& bars = character == kit::kFemale ? cc.ShowBar : cc.ShowBar1;
    if ((character != kit::kFemale && character != kit::kMale) || category < 0 || category >= static_cast<int>(bars.size()))
        return nullptr;
    GameObject* bar = bars[static_cast<std::size_t>(category)].get();
    return bar ? bar->findDescendant("Item" + std::to_string(option)) : nullptr;
}

// ---- the scene

namespace {

// The resource folders "iPhone" and "iPad" hold the same pictures for the two display profiles.
void registerProfileFolders(tb::Runtime& rt) {
    auto* library = rt.services().get<tb::SpriteLibrary>();
    if (!library) return;
    for (bool phone : {true, false}) {
        const std::string name(phone ? kit::kPhoneFolder : kit::kPadFolder);
        if (library->hasFolder(name)) continue;
        std::vector<tb::SpritePtr> sprites;
        for (int i = 0; i < static_cast<int>(kit::kProfileSprites.size()); ++i)
            sprites.push_back(spriteOrPlaceholder(rt, kit::profileFile(phone, i)));
        library->registerFolder(name, std::move(sprites));
    }
}

}  // namespace

void buildMainScene(tb::SceneBuild& build) {
    tb::Runtime& rt = build.runtime;
    Builder b = kit::uiBuilder(rt);
    b.iconStyle().captionHeight = 26;  // this scene's captions are a little taller

    // World: the camera, the editor backdrop and the two characters.
    if (!rt.findWithTag("MainCamera")) {
        GameObject& camObj = rt.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.setLocalPosition({0, 0, -10});
        auto& cam = camObj.addComponent<tb::Camera>();
        cam.setOrthographicSize(3.6f);
        cam.setBackgroundColor({0.98f, 0.93f, 0.90f, 1});
    }

    GameObject& gmObject = rt.createObject("GameManager");
    gmObject.setTag("GameManager");
    auto& gm = gmObject.addComponent<GameManager>();
    auto& resources = gmObject.addComponent<ResourceManager>();
    gm._ResourceManager = &resources;

    GameObject& backdrop = rt.createObject("EditorBackdrop");
    {
        auto& r = backdrop.addComponent<tb::SpriteRenderer>();
        r.setSortingOrder(-1000);
    }
    CharacterStage stage = buildCharacterStage(rt, gm);
    // The characters stand in the space above the item and category bars.
    for (GameObject* holder : stage.holders) {
        holder->setLocalScale({kCharacterScale, kCharacterScale, 1});
        holder->setLocalPosition({0, kCharacterLift, 0});
    }

    // Interface: one canvas, drawn back to front in this order.
    tb::Canvas& canvas = tb::Canvas::create(rt, "CanvasController");
    canvas.gameObject().setTag("CanvasController");
    canvas.gameObject().addComponent<tb::CanvasScaler>();
    GameObject& root = canvas.gameObject();
    auto& cc = root.addComponent<CanvasController>();
    cc.can = &canvas;
    gm.can = &canvas;

    // ---- editor
    GameObject& editorRoot = b.stretched("Editor", root);
    GameObject& manu = b.stretched("ManuPanel", editorRoot);
    gm.ManuPanel = &manu;

    // Item panels, one per character slot (only the first two hold bars).
    GameObject& itemArea = b.rect("ItemArea", manu, {0.5f, 0}, {0.5f, 0}, {0, kCategoryBarHeight},
                                  {1280, kItemBarHeight});
    for (int slot = 1; slot <= 5; ++slot) {
        GameObject& panel = b.stretched("CharItems" + std::to_string(slot), itemArea);
        panel.setActive(false);
        cc.CharItems.push_back(&panel);
    }
    for (int slot = 1; slot <= 5; ++slot) {
        GameObject* holder = slot <= static_cast<int>(stage.holders.size())
                                 ? stage.holders[static_cast<std::size_t>(slot - 1)]
                                 : nullptr;
        if (!holder) {
            holder = &rt.createObject("Chr" + std::to_string(slot));
            holder->setActive(false);
        }
        cc.Chr.push_back(holder);
    }

    GameObject& ring = b.rect("SelectionRing", manu, {0.5f, 0.5f}, {0.5f, 0.5f}, {-4000, 0}, {300, 300});
    b.image(ring, ui::kRing, {1, 1, 1, 0}).setRaycastTarget(false);

    for (int character : {kit::kFemale, kit::kMale}) {
        GameObject& panel = *cc.CharItems[static_cast<std::size_t>(character - 1)];
        auto& bars = character == kit::kFemale ? cc.ShowBar : cc.ShowBar1;
        for (int category = 0; category < kit::kCategoryCount; ++category) {
            const std::string barName = "Bar" + std::to_string(character) + "_" + std::to_string(category);
            GameObject& bar = b.stretched(barName, panel);
            b.image(bar, ui::kBar, kBar, tb::ui::Fit::Fill);
            GameObject& viewport = b.stretched("Viewport", bar);
            // Pivot on the left, so the content rests at x = 0 (where the category bar rewinds it).
            // The margins are set after the pivot: they are measured from it.
            tb::RectTransform::of(viewport).setPivot({0, 0.5f});
            tb::RectTransform::of(viewport).stretch(16, 10, 16, 10);
            viewport.addComponent<tb::RectMask2D>();
            auto& scroll = viewport.addComponent<tb::ScrollRect>();
            scroll.vertical = false;
            scroll.movementType = tb::ScrollRect::MovementType::Clamped;
            GameObject& content = rt.createObject("Content", &viewport);
            auto& contentRect = tb::RectTransform::of(content);
            scroll.setContent(&contentRect);

            float x = 8;
            auto slotAt = [&](const std::string& name) -> GameObject& {
                // Pivot in the middle: the selection ring sits at the thumbnail's origin.
                GameObject& o = b.rect(name, content, {0, 0.5f}, {0.5f, 0.5f}, {x + kThumb / 2, 0}, {kThumb, kThumb});
                x += kThumbStep;
                return o;
            };
            if (std::string_view op = removalOp(category); !op.empty() && kit::itemCount(character, category) > 0) {
                GameObject& remove = slotAt("Remove");
                b.image(remove, ui::kRemove, kPaper);
                // Taking the item off also takes the ring off its thumbnail, so the bar does not
                // show as worn what no longer is.
                b.button(remove, &gm, op).onClick.connect([ringRef = tb::Ref<GameObject>(&ring),
                                                           manuRef = tb::Ref<GameObject>(&manu)] {
                    if (!ringRef || !manuRef) return;
                    ringRef->setParent(manuRef.get(), false);
                    ringRef->setLocalPosition({-4000, 0, 0});
                });
            }
            const int offered = offeredCount(character, category);
            for (int option = 0; option < offered; ++option) {
                GameObject& thumb = slotAt("Item" + std::to_string(option));
                b.image(thumb, ui::kThumbFrame, kPaper);
                GameObject& pic = b.stretched("Picture", thumb);
                tb::RectTransform::of(pic).stretch(8, 8, 8, 8);
                b.image(pic, spriteOrPlaceholder(rt, kit::artFile(character, category, option, Layer::Thumb)), kSlot)
                    .setRaycastTarget(false);
                auto& select = thumb.addComponent<ActiveSelectionImage>();
                select.myNumber = option;
                select.circle = &ring;
            }
            contentRect.setAnchors({0, 0}, {0, 1});
            contentRect.setPivot({0, 0.5f});
            contentRect.setAnchoredPosition({0, 0});
            contentRect.setSizeDelta({x, 0});
            bar.setActive(false);
            bars.push_back(&bar);
        }
    }

    // Category bar along the bottom.
    // Pivots on the left: the editor moves the buttons' container back to x = 0 to rewind it.
    GameObject& categoryBar = b.rect("CategoryBar", manu, {0, 0}, {0, 0}, {0, 0}, {1280, kCategoryBarHeight});
    b.image(categoryBar, ui::kBar, kPaper, tb::ui::Fit::Fill);
    GameObject& buttons = b.rect("CategoryButtons", categoryBar, {0, 0.5f}, {0, 0.5f}, {0, 0},
                                 {kCategoryStep * kit::kCategoryCount, kCategoryBarHeight});
    for (int category = 0; category < kit::kCategoryCount; ++category) {
        // Stickers are never offered, so full-length clothes take their place on the bar.
        const int place = category == kit::FullLength ? kit::Stickers : category;
        const float x = 12 + kCategoryButton / 2 + kCategoryStep * static_cast<float>(place);
        GameObject& button = b.rect("Category" + std::to_string(category), buttons, {0, 0.5f}, {0.5f, 0.5f},
                                    {x, 0}, {kCategoryButton, kCategoryButton});
        b.image(button, ui::kTab, kAccent);
        b.button(button, &cc, "SelectedButton", category);
        GameObject& icon = b.stretched("Icon", button);
        tb::RectTransform::of(icon).stretch(8, 8, 8, 8);
        b.image(icon, spriteOrPlaceholder(rt, kit::categoryIconFile(category)), kPaper).setRaycastTarget(false);
        GameObject& caption = b.rect("Caption", button, {0.5f, 1}, {0.5f, 0}, {0, 2}, {kCategoryStep, 20});
        b.text(caption, std::string(kit::categoryName(category)), 14, kInk).setRaycastTarget(false);
        caption.setActive(false);  // names are for scripts and bug reports; the icons speak
        if (category == kit::Stickers) button.setActive(false);
        cc.UIButtons.push_back(&button);
    }

    // Editor buttons along the top.
    GameObject& mainButtons = b.stretched("MainButtons", manu);
    gm.MainButtons = &mainButtons;
    const Vec2 topLeft{0, 1}, topRight{1, 1};
    // Outside the main buttons: the picker hides those, and home must stay in reach. On the menu
    // panel, so the finished-character step (which hides it) can put its back button there.
    b.iconButton("Home", manu, topLeft, {64, -60}, kTopButton, ui::kHome, &gm, "HomePanelShow", {}, "Home");

    // The category bar shrinks the plus button's holder to 0.55 for most categories, so it is
    // drawn large enough to read at that scale.
    constexpr float kPlusSize = kTopButton / 0.55f;
    GameObject& plusHolder = b.rect("PlusHolder", mainButtons, topRight, {0.5f, 0.5f}, {-64, -60},
                                    {kPlusSize, kPlusSize});
    plusHolder.setLocalScale({0.55f, 0.55f, 1});
    plusHolder.addComponent<PlusAnimation>();
    GameObject& plus = b.iconButton("plusbutton", plusHolder, {0.5f, 0.5f}, {0, 0}, kPlusSize, ui::kPlus, &cc,
                                    "plusButtonBress");
    cc.plusbutton = &plus;
    GameObject& plus2 = b.rect("plusbutton2", mainButtons, topRight, {0.5f, 0.5f}, {-64, -118}, {120, 26});
    b.text(plus2, "More", 18, kInk);
    cc.plusbutton2 = &plus2;

    GameObject& drawer = b.rect("drawobjects", mainButtons, topRight, {0.5f, 1}, {-64, -112}, {110, 210});
    b.image(drawer, ui::kPanel, kPaper, tb::ui::Fit::Fill);
    drawer.setActive(false);
    cc.drawobjects = &drawer;

    GameObject& done = b.iconButton("Done", drawer, {0.5f, 1}, {0, -60}, 76, ui::kDone, &gm, "NextChar", {}, "Done");
    GameObject& swap = b.iconButton("wsip", mainButtons, topRight, {-170, -60}, kTopButton, ui::kSwap, &gm,
                                    "SwipLayer", {}, "Swap");
    swap.setActive(false);
    cc.wsip = &swap;

    // Colour controls: the picker button and the swatch of the background colour. They sit on
    // the left, outside the main buttons: the open picker hides those and covers the right-hand
    // side, and its button (showing the category being coloured) is how the player closes it.
    // Drawn at twice the size: the editor shows it at half scale (a little more while open).
    GameObject& pickerButton = b.iconButton("pickerButon", manu, topLeft, {170, -60}, kTopButton * 2,
                                            ui::kPicker, &gm, "showColorPicker");
    pickerButton.setLocalScale({0.5f, 0.5f, 0.5f});
    gm.pickerButon = &pickerButton;
    gm.colorpicker = pickerButton.getComponent<tb::UiImage>()->sprite();
    {
        GameObject& icon = b.stretched("CategoryIcon", pickerButton);
        tb::RectTransform::of(icon).stretch(16, 16, 16, 16);
        b.plain(icon, kPaper).setRaycastTarget(false);
        icon.setActive(false);
        auto& follow = pickerButton.addComponent<PickerCategoryIcon>();
        follow.icon = &icon;
        follow.cc = &cc;
        follow.closedSprite = gm.colorpicker;
        for (int category = 0; category < kit::kCategoryCount; ++category)
            follow.icons.push_back(spriteOrPlaceholder(rt, kit::categoryIconFile(category)));
    }
    GameObject& swatch = b.rect("ColourHint", manu, topLeft, {0.5f, 0.5f}, {170, -118}, {120, 26});
    b.text(swatch, "Colour", 18, kInk).setRaycastTarget(false);
    for (GameObject* control : {&pickerButton, &swatch}) {
        control->setActive(false);
        cc.colorPalet.push_back(control);
        gm.colorPalet.push_back(control);
    }
    GameObject& backSwatch = b.rect("BackColourSwatch", manu, topLeft, {0.5f, 0.5f}, {252, -60}, {48, 48});
    b.image(backSwatch, ui::kWhite, {1, 1, 1, 1}).setRaycastTarget(false);
    // A thin border, so a white or pale background colour still reads as a swatch.
    auto border = [&](GameObject& swatchObject) {
        for (int edge = 0; edge < 4; ++edge) {
            const bool across = edge < 2;
            const Vec2 anchor = across ? Vec2{0.5f, edge == 0 ? 0.f : 1.f} : Vec2{edge == 2 ? 0.f : 1.f, 0.5f};
            GameObject& line = b.rect("Border", swatchObject, anchor, {0.5f, 0.5f}, {0, 0},
                                      across ? Vec2{51, 3} : Vec2{3, 51});
            line.addComponent<tb::UiImage>().setColor(kInk);
            line.getComponent<tb::UiImage>()->setRaycastTarget(false);
        }
    };
    border(backSwatch);
    backSwatch.setActive(false);
    // The third colour image is a dot on the background category's button, so the bar tells the
    // player which colour the background has.
    GameObject& backgroundButton = *cc.UIButtons[kit::Background];
    GameObject& dotRing = b.rect("BackColourDot", backgroundButton, {1, 1}, {0.5f, 0.5f}, {-9, -9}, {24, 24});
    b.plain(dotRing, kInk).setRaycastTarget(false);
    GameObject& dot = b.rect("Colour", dotRing, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {18, 18});
    b.image(dot, ui::kWhite, {1, 1, 1, 1}).setRaycastTarget(false);
    gm.BackColor.resize(3);
    gm.BackColor[1] = &backSwatch;
    gm.BackColor[2] = &dot;

    // Finished-character step.
    GameObject& doneStep = b.stretched("DoneStep", editorRoot);
    // Done button 0 is the drawer that holds the done button: the step closes it, and going back
    // leaves it closed but still opened by the plus button, so the character can be finished again.
    gm.DoneButtons.push_back(&drawer);
    (void)done;
    GameObject& back = b.iconButton("DoneBack", doneStep, topLeft, {64, -60}, kTopButton, ui::kArrowLeft, &gm,
                                    "SetBack", {}, "Back");
    back.setActive(false);
    gm.DoneButtons.push_back(&back);
    GameObject& next = b.iconButton("Next", doneStep, {1, 0}, {-90, 90}, 110, ui::kNext, &gm, "startNextStage", {},
                                    "Next");
    next.setActive(false);
    gm.NextButtons.push_back(&next);
    GameObject& again = b.iconButton("NewCharacter", doneStep, {1, 0}, {-90, 90}, 110, ui::kHome, &gm,
                                     "HomePanelShow", {}, "New character");
    again.setActive(false);
    gm.NextButtons.push_back(&again);
    GameObject& share = b.iconButton("ShareButton", doneStep, {0.5f, 0}, {-120, 90}, 110, ui::kShare, nullptr, "",
                                     {}, "Share");
    share.setActive(false);
    gm.ShareButton = &share;
    GameObject& editButton = b.iconButton("editButton", doneStep, {0.5f, 0}, {0, 90}, 110, ui::kEdit, &gm, "edit",
                                          {}, "Edit");
    editButton.setActive(false);
    gm.editButton = &editButton;
    GameObject& save = b.iconButton("SaveButton", doneStep, {0.5f, 0}, {120, 90}, 110, ui::kSave, nullptr, "", {},
                                    "Save");
    save.setActive(false);
    gm.SaveButton = &save;

    // ---- gallery, behind the home panel: the home panel hides it until the gallery button.
    GameObject& gallery = b.stretched("Gallery", root);
    b.image(gallery, spriteOrPlaceholder(rt, kit::profileFile(true, 2)), kPaper, tb::ui::Fit::Fill);
    GameObject& galleryTitle = b.rect("GalleryTitle", gallery, {0.5f, 1}, {0.5f, 1}, {0, -24}, {800, 70});
    b.text(galleryTitle, "My characters", 44, kInk);
    b.iconButton("GalleryBack", gallery, topLeft, {64, -60}, kTopButton, ui::kArrowLeft, &gm, "HideGallery", {},
                 "Back");
    GameObject& galleryContent = b.rect("GalleryContent", gallery, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {1100, 520});
    (void)galleryContent;
    gm.Gallery = &gallery;

    // ---- home panel
    GameObject& home = b.stretched("MainPanel", root);
    b.image(home, spriteOrPlaceholder(rt, kit::profileFile(true, 0)), kPaper, tb::ui::Fit::Fill);
    // The backdrop carries the title; the two characters stand on its pedestals. The backdrop
    // stretches to the screen, so what sits on it is anchored at the same fractions of its height.
    constexpr float kPromptAt = 1 - 221.f / 720;
    constexpr float kChoicesAt = 1 - 440.f / 720;
    GameObject& prompt = b.rect("Prompt", home, {0.5f, kPromptAt}, {0.5f, 0.5f}, {0, 0}, {900, 50});
    b.text(prompt, "Who will you dress today?", 32, kInk);
    GameObject& female = b.rect("Female", home, {0.5f, kChoicesAt}, {0.5f, 0.5f}, {-282, 0}, {260, 300});
    b.image(female, ui::kGirl, kAccent);
    b.button(female, &gm, "StartNewGame", 1);
    GameObject& male = b.rect("Male", home, {0.5f, kChoicesAt}, {0.5f, 0.5f}, {282, 0}, {260, 300});
    b.image(male, ui::kBoy, {0.45f, 0.62f, 0.86f, 1});
    b.button(male, &gm, "StartNewGame", 2);
    b.iconButton("GalleryButton", home, {0.5f, 0}, {0, 90}, 100, ui::kGallery, &gm, "ShowGallery", {}, "Gallery");
    GameObject& hand = b.rect("hand", home, {0.5f, kChoicesAt}, {0, 1}, {-232, -70}, {110, 110});
    b.image(hand, ui::kHand, kInk).setRaycastTarget(false);
    hand.setActive(false);
    auto& hint = home.addComponent<MainPanel>();
    hint.hand = &hand;
    gm.MainPanel = &home;

    // ---- overlays
    GameObject& overlays = b.stretched("Overlays", root);

    GameObject& tutorial = b.stretched("Tatorial", overlays);
    b.image(tutorial, ui::kTutorial, kDim, tb::ui::Fit::Fill);
    GameObject& tutorialText = b.rect("Text", tutorial, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 160});
    b.text(tutorialText, "Pick a category on the bar at the bottom,\nthen tap an item to put it on.", 36,
           {1, 1, 1, 1}).setWrap(false);
    textButton(b, "TatorialClose", tutorial, {0, -60}, "Got it", &gm, "DeactivateTot");
    tutorial.setActive(false);
    gm.Tatorial = &tutorial;

    GameObject& leave = dialog(b, "panelHome", overlays, "Leave this character?",
                               "Your changes are not saved yet.");
    GameObject& leaveBox = *leave.child(0);
    textButton(b, "Leave", leaveBox, {-140, -110}, "Leave", &gm, "Home");
    textButton(b, "Stay", leaveBox, {140, -110}, "Stay", &gm, "HomePanelShowOff", false);
    leave.setActive(false);
    gm.panelHome = &leave;

    // Under the home button, clear of the character and of the top row of buttons. Part of the
    // editor, so the home panel covers it rather than the title.
    GameObject& net = b.rect("NetPanel", editorRoot, {0, 1}, {0, 1}, {16, -146}, {420, 96});
    b.image(net, ui::kNotice, kPaper, tb::ui::Fit::Fill);
    GameObject& netIcon = b.rect("Icon", net, {0, 0.5f}, {0, 0.5f}, {14, 0}, {64, 64});
    b.image(netIcon, ui::kNoNet, kAccent).setRaycastTarget(false);
    GameObject& netText = b.rect("Text", net, {0.5f, 0.5f}, {0.5f, 0.5f}, {-6, 0}, {230, 90});
    b.text(netText, "No internet connection", 22, kInk);
    b.iconButton("NetRetry", net, {1, 0.5f}, {-46, 0}, 64, ui::kRetry, &cc, "NetPanelActive");
    net.setActive(false);
    cc.NetPanel = &net;

    GameObject& cover = b.stretched("loading", overlays);
    b.image(cover, ui::kLoading, kPaper, tb::ui::Fit::Fill);
    // The loading screen's bar, full, where that screen left it: the hand-over does not look
    // like a stall while the cover waits to lift.
    {
        GameObject& track = b.rect("Bar", cover, {0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {720, 48});
        b.image(track, ui::kLoadingBar, {0.55f, 0.45f, 0.6f, 1}, tb::ui::Fit::Fill).setRaycastTarget(false);
        GameObject& full = b.stretched("Fill", track);
        b.image(full, ui::kLoadingFill, {1.0f, 0.55f, 0.7f, 1}, tb::ui::Fit::Fill).setRaycastTarget(false);
        GameObject& label = b.rect("Label", cover, {0.5f, 0}, {0.5f, 0.5f}, {0, 95}, {720, 48});
        b.text(label, HomeScreen::labelFor(1), 28, {0.3f, 0.2f, 0.35f, 1}).setRaycastTarget(false);
    }
    gm.loading = &cover;

    // The display-profile pictures, in the order of their resource folders.
    resources.iPhone = {&home, &backdrop, &gallery};
    resources.iPad = resources.iPhone;
    registerProfileFolders(rt);

    // Sound, the update panel, notifications, the display check and the connectivity probe.
    shell::ShellParts shellParts = shell::addShellObjects(rt, &overlays);
    resources._ResolutionChecking = shell::displayProfileCheck(shellParts.resolution);

    // Each extension is a step of its own, so a background load spreads them over frames and
    // the loading screen keeps moving.
    auto parts = std::make_shared<MainSceneParts>(
        MainSceneParts{rt, root, gm, cc, resources, editorRoot, drawer, home, gallery, overlays});
    for (auto& extension : mainSceneExtensions()) {
        if (!extension.build) continue;
        build.step([parts, name = extension.name, fn = extension.build] {
            tb::Log::infof("Main: adding {}", name);
            fn(*parts);
        });
    }

    build.step([b, gmRef = &gm, overlaysRef = &overlays, leaveRef = &leave, coverRef = &cover]() mutable {
        GameManager& gm = *gmRef;
        GameObject& overlays = *overlaysRef;
        // What no extension provided gets a plain stand-in, so the editor's calls have a target.
        if (!gm.picker) {
            GameObject& picker = b.stretched("picker", overlays);
            b.plain(picker, kDim);
            GameObject& close = textButton(b, "PickerClose", picker, {0, 0}, "Close", &gm, "showColorPicker");
            (void)close;
            picker.setActive(false);
            gm.picker = &picker;
        }
        // The question about leaving is answered over an open picker; the loading cover stays on
        // top of whatever the extensions added.
        leaveRef->setSiblingIndex(static_cast<int>(overlays.childCount()) - 1);
        coverRef->setSiblingIndex(static_cast<int>(overlays.childCount()) - 1);
    });
}

}  // namespace scenes
