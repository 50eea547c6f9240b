#include "scenes/MainScene.h"

#include <memory>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "editor/HandHint.h"
#include "editor/PlusAnimation.h"
#include "editor/ResourceManager.h"
#include "editor/Thumbnails.h"
#include "kit/Catalogue.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "scenes/CharacterStage.h"
#include "scenes/EditorTools.h"
#include "scenes/StagePictures.h"
#include "shell/HomeScreen.h"
#include "shell/ShellObjects.h"

namespace scenes {

// The catalogue and the kit are this folder's vocabulary.
using namespace kit;

using tb::GameObject;
using tb::Vec2;

namespace {

using namespace palette;

// Reference layout (canvas units, origin at the centre, y up).
constexpr float kCategoryButton = 68;  // category buttons, square
constexpr float kCategoryStep = 74;
constexpr float kCategoryBarHeight = 84;
constexpr float kItemBarHeight = 150;
constexpr float kThumb = 120;
constexpr float kThumbStep = 132;
constexpr float kTopButton = 84;

// The removal operation of each category (empty: none).
std::string_view removalOp(int category) {
    switch (category) {
        case kit::Bottoms:
            return "RemovePent";
        case kit::Tops:
            return "RemoveShirt";
        case kit::Shoes:
            return "RemoveShoes";
        case kit::Hair:
            return "RemoveHair";
        case kit::Eyes:
            return "RemoveEye";
        case kit::Background:
            return "Removepatern";
        case kit::Eyebrows:
            return "RemoveEyeBrows";
        case kit::Mouth:
            return "RemoveMouth";
        case kit::Nose:
            return "RemoveNose";
        case kit::Glasses:
            return "Removeglass";
        case kit::Scarf:
            return "RemoveScarf";
        case kit::Wings:
            return "RemoveWings";
        case kit::Accessories:
            return "RemoveAccess";
        case kit::Gloves:
            return "RemoveGloves";
        case kit::FullLength:
            return "RemoveFullCloth";
        default:
            return {};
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
GameObject& textButton(Builder& b, const std::string& name, GameObject& parent, Vec2 pos,
                       const std::string& label, tb::Behaviour* target, std::string_view op,
                       bool primary = true) {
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

namespace {
struct MainSceneExtensions {
    std::vector<MainSceneExtension> list;
};
}  // namespace

std::vector<MainSceneExtension>& mainSceneExtensions(tb::Runtime& rt) {
    return rt.service<MainSceneExtensions>().list;
}

void addMainSceneExtension(tb::Runtime& rt, std::string name, MainSceneBuilder build) {
    auto& list = mainSceneExtensions(rt);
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
    if ((character != kit::kFemale && character != kit::kMale) || category < 0 ||
        category >= static_cast<int>(bars.size()))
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

// What the parts of the editor's interface share while they are built.
struct EditorBuild {
    tb::Runtime& rt;
    Builder& b;
    GameManager& gm;
    CanvasController& cc;
    GameObject& root;            // the canvas
    GameObject& editorRoot;      // "Editor"
    GameObject& manu;            // "ManuPanel"
    GameObject* ring = nullptr;  // the item bars' selection ring
};

const Vec2 kTopLeft{0, 1}, kTopRight{1, 1};

// ---- world

void buildCamera(tb::Runtime& rt) {
    if (rt.findWithTag("MainCamera")) return;
    GameObject& camObj = rt.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.setLocalPosition({0, 0, -10});
    auto& cam = camObj.addComponent<tb::Camera>();
    cam.setOrthographicSize(3.6f);
    cam.setBackgroundColor({0.98f, 0.93f, 0.90f, 1});
}

GameManager& buildGameManager(tb::Runtime& rt) {
    GameObject& gmObject = rt.createObject("GameManager");
    gmObject.setTag("GameManager");
    auto& gm = gmObject.addComponent<GameManager>();
    auto& resources = gmObject.addComponent<ResourceManager>();
    gm._ResourceManager = &resources;
    return gm;
}

// The editor backdrop, then the two characters standing in the space above the item and
// category bars.
GameObject& buildBackdropAndStage(tb::Runtime& rt, GameManager& gm, CharacterStage& stage) {
    GameObject& backdrop = rt.createObject("EditorBackdrop");
    backdrop.addComponent<tb::SpriteRenderer>().setSortingOrder(-1000);
    // The stage lays its character out itself, for the window's shape.
    stage = buildCharacterStage(rt, gm);
    return backdrop;
}

// One canvas for the interface, drawn back to front in the order it is built.
CanvasController& buildCanvas(tb::Runtime& rt, GameManager& gm) {
    tb::Canvas& canvas = tb::Canvas::create(rt, "CanvasController");
    canvas.gameObject().setTag("CanvasController");
    canvas.gameObject().addComponent<tb::CanvasScaler>();
    auto& cc = canvas.gameObject().addComponent<CanvasController>();
    cc.can = &canvas;
    gm.can = &canvas;
    return cc;
}

// ---- editor: item bars

// Item panels, one per character slot (only the first two hold bars), and the character holders.
void buildItemPanels(EditorBuild& e, const CharacterStage& stage) {
    GameObject& itemArea =
        e.b.rect("ItemArea", e.manu, {0.5f, 0}, {0.5f, 0}, {0, kCategoryBarHeight}, {1280, kItemBarHeight});
    for (int slot = 1; slot <= 5; ++slot) {
        GameObject& panel = e.b.stretched("CharItems" + std::to_string(slot), itemArea);
        panel.setActive(false);
        e.cc.CharItems.push_back(&panel);
    }
    for (int slot = 1; slot <= 5; ++slot) {
        GameObject* holder = slot <= static_cast<int>(stage.holders.size())
                                 ? stage.holders[static_cast<std::size_t>(slot - 1)]
                                 : nullptr;
        if (!holder) {
            holder = &e.rt.createObject("Chr" + std::to_string(slot));
            holder->setActive(false);
        }
        e.cc.Chr.push_back(holder);
    }
}

// The remove button at the head of a bar. Taking the item off also takes the ring off its
// thumbnail, so the bar does not show as worn what no longer is.
void buildRemoveButton(EditorBuild& e, tb::ui::ScrollStrip& strip, std::string_view op, GameObject& ring) {
    GameObject& remove = strip.next("Remove");
    e.b.image(remove, ui::kRemove, kPaper);
    e.b.button(remove, &e.gm, op)
        .onClick.connect([ringRef = tb::Ref<GameObject>(&ring), manuRef = tb::Ref<GameObject>(&e.manu)] {
            if (!ringRef || !manuRef) return;
            ringRef->setParent(manuRef.get(), false);
            ringRef->setLocalPosition({-4000, 0, 0});
        });
}

// One category's bar of thumbnails for one character: a strip that scrolls sideways.
GameObject& buildItemBar(EditorBuild& e, GameObject& panel, int character, int category, GameObject& ring) {
    Builder& b = e.b;
    const std::string barName = "Bar" + std::to_string(character) + "_" + std::to_string(category);
    GameObject& bar = b.stretched(barName, panel);
    b.image(bar, ui::kBar, kBar, tb::ui::Fit::Fill);
    GameObject& viewport = b.stretched("Viewport", bar);
    // Pivot on the left, so the content rests at x = 0 (where the category bar rewinds it).
    // The margins are set after the pivot: they are measured from it.
    tb::RectTransform::of(viewport).setPivot({0, 0.5f});
    tb::RectTransform::of(viewport).stretch(16, 10, 16, 10);
    // Pivot in the middle: the selection ring sits at the thumbnail's origin.
    tb::ui::ScrollStrip strip(b, viewport, 8, kThumbStep, {kThumb, kThumb}, {0.5f, 0.5f});
    if (std::string_view op = removalOp(category); !op.empty() && kit::itemCount(character, category) > 0)
        buildRemoveButton(e, strip, op, ring);
    const int offered = offeredCount(character, category);
    auto& colours = bar.addComponent<ThumbnailColours>();
    colours.character = character;
    colours.category = category;
    for (int option = 0; option < offered; ++option) {
        GameObject& thumb = strip.next("Item" + std::to_string(option));
        b.image(thumb, ui::kThumbFrame, kPaper);
        GameObject& pic = b.stretched("Picture", thumb);
        tb::RectTransform::of(pic).stretch(8, 8, 8, 8);
        auto& picture =
            b.image(pic, spriteOrPlaceholder(e.rt, kit::artFile(character, category, option, Layer::Thumb)), kSlot);
        picture.setRaycastTarget(false);
        colours.pictures.emplace_back(&picture);
        auto& select = thumb.addComponent<ActiveSelectionImage>();
        select.myNumber = option;
        select.circle = &ring;
    }
    strip.finish();
    bar.setActive(false);
    return bar;
}

// The ring that marks the worn item on a bar, moved from thumbnail to thumbnail.
void buildSelectionRing(EditorBuild& e) {
    GameObject& ring = e.b.rect("SelectionRing", e.manu, {0.5f, 0.5f}, {0.5f, 0.5f}, {-4000, 0}, {300, 300});
    e.b.image(ring, ui::kRing, {1, 1, 1, 0}).setRaycastTarget(false);
    e.ring = &ring;
}

void buildItemBars(EditorBuild& e, int character) {
    GameObject& panel = *e.cc.CharItems[static_cast<std::size_t>(character - 1)];
    auto& bars = character == kit::kFemale ? e.cc.ShowBar : e.cc.ShowBar1;
    for (int category = 0; category < kit::kCategoryCount; ++category)
        bars.push_back(&buildItemBar(e, panel, character, category, *e.ring));
}

// ---- editor: category bar and buttons

// The category bar along the bottom. Pivots on the left: the editor moves the buttons' container
// back to x = 0 to rewind it.
void buildCategoryBar(EditorBuild& e) {
    Builder& b = e.b;
    GameObject& categoryBar =
        b.rect("CategoryBar", e.manu, {0, 0}, {0, 0}, {0, 0}, {1280, kCategoryBarHeight});
    b.image(categoryBar, ui::kBar, kPaper, tb::ui::Fit::Fill);
    GameObject& buttons = b.rect("CategoryButtons", categoryBar, {0, 0.5f}, {0, 0.5f}, {0, 0},
                                 {kCategoryStep * kit::kCategoryCount, kCategoryBarHeight});
    tb::ui::Row row(b, buttons, 12, kCategoryStep, {kCategoryButton, kCategoryButton}, {0.5f, 0.5f});
    for (int category = 0; category < kit::kCategoryCount; ++category) {
        // Stickers are never offered, so full-length clothes take their place on the bar.
        const int place = category == kit::FullLength ? kit::Stickers : category;
        GameObject& button = row.at("Category" + std::to_string(category), place);
        b.image(button, ui::kTab, kAccent);
        b.button(button, &e.cc, "SelectedButton", category);
        GameObject& icon = b.stretched("Icon", button);
        tb::RectTransform::of(icon).stretch(8, 8, 8, 8);
        b.image(icon, spriteOrPlaceholder(e.rt, kit::categoryIconFile(category)), kPaper)
            .setRaycastTarget(false);
        GameObject& caption = b.rect("Caption", button, {0.5f, 1}, {0.5f, 0}, {0, 2}, {kCategoryStep, 20});
        b.text(caption, std::string(kit::categoryName(category)), 14, kInk).setRaycastTarget(false);
        caption.setActive(false);  // names are for scripts and bug reports; the icons speak
        if (category == kit::Stickers) button.setActive(false);
        e.cc.UIButtons.push_back(&button);
    }
}

// Editor buttons along the top; returns the plus button's drawer.
GameObject& buildTopButtons(EditorBuild& e) {
    Builder& b = e.b;
    GameManager& gm = e.gm;
    CanvasController& cc = e.cc;
    GameObject& mainButtons = b.stretched("MainButtons", e.manu);
    gm.MainButtons = &mainButtons;
    // Outside the main buttons: the picker hides those, and home must stay in reach. On the menu
    // panel, so the finished-character step (which hides it) can put its back button there.
    b.iconButton("Home", e.manu, kTopLeft, {64, -60}, kTopButton, ui::kHome, &gm, "HomePanelShow", {},
                 "Home");

    // The category bar shrinks the plus button's holder to 0.55 for most categories, so it is
    // drawn large enough to read at that scale.
    constexpr float kPlusSize = kTopButton / 0.55f;
    GameObject& plusHolder =
        b.rect("PlusHolder", mainButtons, kTopRight, {0.5f, 0.5f}, {-64, -60}, {kPlusSize, kPlusSize});
    plusHolder.setLocalScale({0.55f, 0.55f, 1});
    plusHolder.addComponent<PlusAnimation>();
    GameObject& plus = b.iconButton("plusbutton", plusHolder, {0.5f, 0.5f}, {0, 0}, kPlusSize, ui::kPlus, &cc,
                                    "plusButtonBress");
    cc.plusbutton = &plus;
    GameObject& plus2 = b.rect("plusbutton2", mainButtons, kTopRight, {0.5f, 0.5f}, {-64, -118}, {120, 26});
    b.text(plus2, "More", 18, kInk);
    cc.plusbutton2 = &plus2;

    GameObject& drawer = b.rect("drawobjects", mainButtons, kTopRight, {0.5f, 1}, {-64, -112}, {110, 210});
    b.image(drawer, ui::kPanel, kPaper, tb::ui::Fit::Fill);
    drawer.setActive(false);
    cc.drawobjects = &drawer;

    b.iconButton("Done", drawer, {0.5f, 1}, {0, -60}, 76, ui::kDone, &gm, "NextChar", {}, "Done");
    GameObject& swap = b.iconButton("wsip", mainButtons, kTopRight, {-170, -60}, kTopButton, ui::kSwap, &gm,
                                    "SwipLayer", {}, "Swap");
    swap.setActive(false);
    cc.wsip = &swap;
    return drawer;
}

// ---- editor: colour controls

// The picker button, which shows the icon of the category being coloured while the picker is open.
GameObject& buildPickerButton(EditorBuild& e) {
    Builder& b = e.b;
    // Drawn at twice the size: the editor shows it at half scale (a little more while open).
    GameObject& pickerButton = b.iconButton("pickerButon", e.manu, kTopLeft, {170, -60}, kTopButton * 2,
                                            ui::kPicker, &e.gm, "showColorPicker");
    pickerButton.setLocalScale({0.5f, 0.5f, 0.5f});
    e.gm.pickerButon = &pickerButton;
    e.gm.colorpicker = pickerButton.getComponent<tb::UiImage>()->sprite();
    GameObject& icon = b.stretched("CategoryIcon", pickerButton);
    tb::RectTransform::of(icon).stretch(16, 16, 16, 16);
    b.plain(icon, kPaper).setRaycastTarget(false);
    icon.setActive(false);
    auto& follow = pickerButton.addComponent<PickerCategoryIcon>();
    follow.icon = &icon;
    follow.cc = &e.cc;
    follow.closedSprite = e.gm.colorpicker;
    for (int category = 0; category < kit::kCategoryCount; ++category)
        follow.icons.push_back(spriteOrPlaceholder(e.rt, kit::categoryIconFile(category)));
    return pickerButton;
}

// A thin border, so a white or pale background colour still reads as a swatch.
void addSwatchBorder(Builder& b, GameObject& swatchObject) {
    for (int edge = 0; edge < 4; ++edge) {
        const bool across = edge < 2;
        const Vec2 anchor = across ? Vec2{0.5f, edge == 0 ? 0.f : 1.f} : Vec2{edge == 2 ? 0.f : 1.f, 0.5f};
        GameObject& line =
            b.rect("Border", swatchObject, anchor, {0.5f, 0.5f}, {0, 0}, across ? Vec2{51, 3} : Vec2{3, 51});
        line.addComponent<tb::UiImage>().setColor(kInk);
        line.getComponent<tb::UiImage>()->setRaycastTarget(false);
    }
}

// The picker button and the swatch of the background colour. They sit on the left, outside the
// main buttons: the open picker hides those and covers the right-hand side, and its button
// (showing the category being coloured) is how the player closes it.
void buildColourControls(EditorBuild& e) {
    Builder& b = e.b;
    GameManager& gm = e.gm;
    GameObject& pickerButton = buildPickerButton(e);
    GameObject& swatch = b.rect("ColourHint", e.manu, kTopLeft, {0.5f, 0.5f}, {170, -118}, {120, 26});
    b.text(swatch, "Colour", 18, kInk).setRaycastTarget(false);
    for (GameObject* control : {&pickerButton, &swatch}) {
        control->setActive(false);
        e.cc.colorPalet.push_back(control);
        gm.colorPalet.push_back(control);
    }
    GameObject& backSwatch = b.rect("BackColourSwatch", e.manu, kTopLeft, {0.5f, 0.5f}, {252, -60}, {48, 48});
    b.image(backSwatch, ui::kWhite, {1, 1, 1, 1}).setRaycastTarget(false);
    addSwatchBorder(b, backSwatch);
    backSwatch.setActive(false);
    // The third colour image is a small round dot inside the background category's button, so the
    // bar tells the player which colour the background has; it shows while a background with a
    // colour choice is worn. The ringed page dot tints to the colour and keeps its dark ring.
    GameObject& backgroundButton = *e.cc.UIButtons[kit::Background];
    GameObject& dot = b.rect("BackColourDot", backgroundButton, {1, 0}, {0.5f, 0.5f}, {-13, 13}, {20, 20});
    b.image(dot, ui::kPageOff, {1, 1, 1, 1}).setRaycastTarget(false);
    dot.setActive(false);
    gm.BackColor.resize(3);
    gm.BackColor[1] = &backSwatch;
    gm.BackColor[2] = &dot;
}

// ---- editor: finished-character step

// An icon button of the step, hidden until the step shows it.
GameObject& stepButton(EditorBuild& e, GameObject& step, const std::string& name, Vec2 anchor, Vec2 pos,
                       float size, std::string_view icon, tb::Behaviour* target, std::string_view op,
                       const std::string& caption) {
    GameObject& button = e.b.iconButton(name, step, anchor, pos, size, icon, target, op, {}, caption);
    button.setActive(false);
    return button;
}

void buildDoneStep(EditorBuild& e, GameObject& drawer) {
    GameManager& gm = e.gm;
    GameObject& doneStep = e.b.stretched("DoneStep", e.editorRoot);
    // Done button 0 is the drawer that holds the done button: the step closes it, and going back
    // leaves it closed but still opened by the plus button, so the character can be finished again.
    gm.DoneButtons.push_back(&drawer);
    gm.DoneButtons.push_back(&stepButton(e, doneStep, "DoneBack", kTopLeft, {64, -60}, kTopButton,
                                         ui::kArrowLeft, &gm, "SetBack", "Back"));
    gm.NextButtons.push_back(
        &stepButton(e, doneStep, "Next", {1, 0}, {-90, 90}, 110, ui::kNext, &gm, "startNextStage", "Next"));
    gm.NextButtons.push_back(&stepButton(e, doneStep, "NewCharacter", {1, 0}, {-90, 90}, 110, ui::kHome, &gm,
                                         "HomePanelShow", "New character"));
    gm.ShareButton =
        &stepButton(e, doneStep, "ShareButton", {0.5f, 0}, {-120, 90}, 110, ui::kShare, nullptr, "", "Share");
    gm.editButton =
        &stepButton(e, doneStep, "editButton", {0.5f, 0}, {0, 90}, 110, ui::kEdit, &gm, "edit", "Edit");
    gm.SaveButton =
        &stepButton(e, doneStep, "SaveButton", {0.5f, 0}, {120, 90}, 110, ui::kSave, nullptr, "", "Save");
}

// ---- panels over the editor

// The gallery, behind the home panel: the home panel hides it until the gallery button.
GameObject& buildGalleryPanel(EditorBuild& e) {
    Builder& b = e.b;
    GameObject& gallery = b.stretched("Gallery", e.root);
    // The wall covers a screen of any shape unsquashed, held at the top where its bunting hangs.
    b.image(gallery, spriteOrPlaceholder(e.rt, kit::profileFile(true, 2)), kPaper, tb::ui::Fit::Cover);
    tb::RectTransform::of(gallery).setPivot({0.5f, 1});
    GameObject& galleryTitle = b.rect("GalleryTitle", gallery, {0.5f, 1}, {0.5f, 1}, {0, -24}, {800, 70});
    b.text(galleryTitle, "My characters", 44, kInk);
    b.iconButton("GalleryBack", gallery, kTopLeft, {64, -60}, kTopButton, ui::kArrowLeft, &e.gm,
                 "HideGallery", {}, "Back");
    b.rect("GalleryContent", gallery, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {1100, 520});
    e.gm.Gallery = &gallery;
    return gallery;
}

GameObject& buildHomePanel(EditorBuild& e) {
    Builder& b = e.b;
    GameManager& gm = e.gm;
    GameObject& home = b.stretched("MainPanel", e.root);
    // The backdrop covers a screen of any shape without being squashed; the title and the two
    // stages are pictures of their own, anchored at fractions of the height, so each keeps its
    // shape and stays with its character button.
    b.image(home, spriteOrPlaceholder(e.rt, kit::profileFile(true, 0)), kPaper, tb::ui::Fit::Cover);
    constexpr float kTitleAt = 1 - 128.f / 720;
    constexpr float kPromptAt = 1 - 221.f / 720;
    constexpr float kChoicesAt = 1 - 440.f / 720;
    GameObject& title = b.rect("Logo", home, {0.5f, kTitleAt}, {0.5f, 0.5f}, {-20, 0}, {760, 280});
    b.image(title, ui::kLogo, kAccent).setRaycastTarget(false);
    GameObject& prompt = b.rect("Prompt", home, {0.5f, kPromptAt}, {0.5f, 0.5f}, {0, 0}, {900, 50});
    b.text(prompt, "Who will you dress today?", 32, kInk);
    for (float x : {-282.f, 282.f}) {
        GameObject& stage = b.rect("Stage", home, {0.5f, kChoicesAt}, {0.5f, 0.5f}, {x, -150}, {300, 76});
        b.image(stage, ui::kStage, {1, 1, 1, 0.5f}).setRaycastTarget(false);
    }
    GameObject& female = b.rect("Female", home, {0.5f, kChoicesAt}, {0.5f, 0.5f}, {-282, 0}, {260, 300});
    b.image(female, ui::kGirl, kAccent);
    b.button(female, &gm, "StartNewGame", 1);
    GameObject& male = b.rect("Male", home, {0.5f, kChoicesAt}, {0.5f, 0.5f}, {282, 0}, {260, 300});
    b.image(male, ui::kBoy, {0.45f, 0.62f, 0.86f, 1});
    b.button(male, &gm, "StartNewGame", 2);
    b.iconButton("GalleryButton", home, {0.5f, 0}, {0, 90}, 100, ui::kGallery, &gm, "ShowGallery", {},
                 "Gallery");
    GameObject& hand = b.rect("hand", home, {0.5f, kChoicesAt}, {0, 1}, {-232, -70}, {110, 110});
    b.image(hand, ui::kHand, kInk).setRaycastTarget(false);
    hand.setActive(false);
    auto& hint = home.addComponent<MainPanel>();
    hint.hand = &hand;
    gm.MainPanel = &home;
    return home;
}

void buildTutorial(EditorBuild& e, GameObject& overlays) {
    Builder& b = e.b;
    GameObject& tutorial = b.stretched("Tatorial", overlays);
    b.image(tutorial, ui::kTutorial, kDim, tb::ui::Fit::Fill);
    GameObject& tutorialText = b.rect("Text", tutorial, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 160});
    b.text(tutorialText, "Pick a category on the bar at the bottom,\nthen tap an item to put it on.", 36,
           {1, 1, 1, 1})
        .setWrap(false);
    textButton(b, "TatorialClose", tutorial, {0, -60}, "Got it", &e.gm, "DeactivateTot");
    tutorial.setActive(false);
    e.gm.Tatorial = &tutorial;
}

// The question about leaving a character that is not saved.
GameObject& buildLeaveQuestion(EditorBuild& e, GameObject& overlays) {
    GameObject& leave =
        dialog(e.b, "panelHome", overlays, "Leave this character?", "Your changes are not saved yet.");
    GameObject& leaveBox = *leave.child(0);
    textButton(e.b, "Leave", leaveBox, {-140, -110}, "Leave", &e.gm, "Home");
    textButton(e.b, "Stay", leaveBox, {140, -110}, "Stay", &e.gm, "HomePanelShowOff", false);
    leave.setActive(false);
    e.gm.panelHome = &leave;
    return leave;
}

// Under the home button, clear of the character and of the top row of buttons. Part of the
// editor, so the home panel covers it rather than the title.
void buildNoConnectionNotice(EditorBuild& e) {
    Builder& b = e.b;
    GameObject& net = b.rect("NetPanel", e.editorRoot, {0, 1}, {0, 1}, {16, -146}, {420, 96});
    b.image(net, ui::kNotice, kPaper, tb::ui::Fit::Fill);
    GameObject& netIcon = b.rect("Icon", net, {0, 0.5f}, {0, 0.5f}, {14, 0}, {64, 64});
    b.image(netIcon, ui::kNoNet, kAccent).setRaycastTarget(false);
    GameObject& netText = b.rect("Text", net, {0.5f, 0.5f}, {0.5f, 0.5f}, {-6, 0}, {230, 90});
    b.text(netText, "No internet connection", 22, kInk);
    b.iconButton("NetRetry", net, {1, 0.5f}, {-46, 0}, 64, ui::kRetry, &e.cc, "NetPanelActive");
    net.setActive(false);
    e.cc.NetPanel = &net;
}

// The cover that lifts once the scene is ready, with the loading screen's bar, full, where that
// screen left it: the hand-over does not look like a stall while the cover waits to lift.
GameObject& buildLoadingCover(EditorBuild& e, GameObject& overlays) {
    Builder& b = e.b;
    GameObject& cover = b.stretched("loading", overlays);
    b.image(cover, ui::kLoading, kPaper, tb::ui::Fit::Fill);
    GameObject& track = b.rect("Bar", cover, {0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {720, 48});
    b.image(track, ui::kLoadingBar, {0.55f, 0.45f, 0.6f, 1}, tb::ui::Fit::Fill).setRaycastTarget(false);
    GameObject& full = b.stretched("Fill", track);
    b.image(full, ui::kLoadingFill, {1.0f, 0.55f, 0.7f, 1}, tb::ui::Fit::Fill).setRaycastTarget(false);
    GameObject& label = b.rect("Label", cover, {0.5f, 0}, {0.5f, 0.5f}, {0, 95}, {720, 48});
    b.text(label, HomeScreen::labelFor(1), 28, {0.3f, 0.2f, 0.35f, 1}).setRaycastTarget(false);
    e.gm.loading = &cover;
    return cover;
}

// What no extension provided gets a plain stand-in, so the editor's calls have a target.
void buildPickerStandIn(Builder& b, GameManager& gm, GameObject& overlays) {
    if (gm.picker) return;
    GameObject& picker = b.stretched("picker", overlays);
    b.plain(picker, kDim);
    textButton(b, "PickerClose", picker, {0, 0}, "Close", &gm, "showColorPicker");
    picker.setActive(false);
    gm.picker = &picker;
}

}  // namespace

namespace {

// What the build's steps hand on to each other.
struct MainBuild {
    explicit MainBuild(tb::Runtime& rt) : rt(rt), b(kit::uiBuilder(rt)) {}
    tb::Runtime& rt;
    Builder b;
    GameManager* gm = nullptr;
    CharacterStage stage;
    GameObject* backdrop = nullptr;
    std::unique_ptr<EditorBuild> editor;
    GameObject *drawer = nullptr, *gallery = nullptr, *home = nullptr, *overlays = nullptr;
    GameObject *leave = nullptr, *cover = nullptr;
    std::unique_ptr<MainSceneParts> parts;
};

}  // namespace

void buildMainScene(tb::SceneBuild& build) {
    // The work is split into steps of a few milliseconds each, so that a background load spreads
    // it over frames and the loading screen keeps moving.
    auto m = std::make_shared<MainBuild>(build.runtime);
    m->b.iconStyle().captionHeight = 26;  // this scene's captions are a little taller

    // World: the camera, the editor backdrop and the two characters.
    build.step([m] {
        buildCamera(m->rt);
        m->gm = &buildGameManager(m->rt);
        m->backdrop = &buildBackdropAndStage(m->rt, *m->gm, m->stage);
        offerStagePictures(m->rt, m->stage, *m->backdrop);
    });

    // Interface: one canvas, drawn back to front in this order; then each character's item bars.
    build.step([m] {
        CanvasController& cc = buildCanvas(m->rt, *m->gm);
        GameObject& root = cc.gameObject();
        GameObject& editorRoot = m->b.stretched("Editor", root);
        GameObject& manu = m->b.stretched("ManuPanel", editorRoot);
        m->gm->ManuPanel = &manu;
        m->editor =
            std::make_unique<EditorBuild>(EditorBuild{m->rt, m->b, *m->gm, cc, root, editorRoot, manu});
        buildItemPanels(*m->editor, m->stage);
        buildSelectionRing(*m->editor);
    });
    for (int character : {kit::kFemale, kit::kMale})
        build.step([m, character] { buildItemBars(*m->editor, character); });

    build.step([m] {
        EditorBuild& editor = *m->editor;
        Builder& b = m->b;
        buildCategoryBar(editor);
        m->drawer = &buildTopButtons(editor);
        buildEditorTools(b, *m->gm, editor.cc, editor.manu, *m->gm->MainButtons);
        buildColourControls(editor);
        buildDoneStep(editor, *m->drawer);
        m->gallery = &buildGalleryPanel(editor);
        m->home = &buildHomePanel(editor);

        m->overlays = &b.stretched("Overlays", editor.root);
        buildTutorial(editor, *m->overlays);
        m->leave = &buildLeaveQuestion(editor, *m->overlays);
        buildNoConnectionNotice(editor);
        m->cover = &buildLoadingCover(editor, *m->overlays);

        // The display-profile pictures, in the order of their resource folders.
        ResourceManager& resources = *m->gm->_ResourceManager;
        resources.iPhone = {m->home, m->backdrop, m->gallery};
        resources.iPad = resources.iPhone;
        registerProfileFolders(m->rt);

        // Sound, the update panel, notifications, the display check and the connectivity probe.
        shell::ShellParts shellParts = shell::addShellObjects(m->rt, m->overlays);
        resources._ResolutionChecking = shell::displayProfileCheck(shellParts.resolution);
        m->parts = std::make_unique<MainSceneParts>(MainSceneParts{m->rt, editor.root, *m->gm, editor.cc,
                                                                   resources, editor.editorRoot, *m->drawer,
                                                                   *m->home, *m->gallery, *m->overlays});
    });

    // Each extension is a step of its own.
    for (auto& extension : mainSceneExtensions(build.runtime)) {
        if (!extension.build) continue;
        build.step([m, name = extension.name, fn = extension.build] {
            tb::Log::infof("Main: adding {}", name);
            fn(*m->parts);
        });
    }

    build.step([m] {
        GameObject& overlays = *m->overlays;
        // What no extension provided gets a plain stand-in, so the editor's calls have a target.
        buildPickerStandIn(m->b, *m->gm, overlays);
        // The question about leaving is answered over an open picker; the loading cover stays on
        // top of whatever the extensions added.
        m->leave->setSiblingIndex(static_cast<int>(overlays.childCount()) - 1);
        m->cover->setSiblingIndex(static_cast<int>(overlays.childCount()) - 1);
    });
}

}  // namespace scenes
