/*
 * Plays demonstration adverts inside the game's own UI. One shared Core holds the pending loads,
 * the queued events and the advert on screen, and the advert objects given to the game forward
 * loadAd and show to it. Adverts refer to the Core weakly and pending loads refer to adverts
 * weakly, so the Core keeps just the shown advert alive. A frame hook runs tick, which sends
 * queued events, finishes due loads and then updates the overlay. Closing and card clicks come
 * from the overlay's buttons instead and emit their events directly.
 */
#include "platform/services/DemoAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBuilder.h"

namespace tb {

namespace {

// What the network keeps on each of its adverts.
struct DemoAdvertState {
    virtual ~DemoAdvertState() = default;
    bool loaded = false;
    // Zero means no load was ever started, since the Core's tickets begin at 1.
    std::uint64_t ticket = 0;  // the load in progress; an older one that ends is ignored
};

// One class serves both kinds: Base is the interface the game sees, and DemoAdvertState lets the
// Core handle either kind alike. The object passes a shared pointer to itself to the Core, so it
// must be owned by a shared_ptr, as the create methods arrange.
template <typename Base>
class DemoAdvert final : public Base,
                         public DemoAdvertState,
                         public std::enable_shared_from_this<DemoAdvert<Base>> {
  public:
    DemoAdvert(std::string unitId, std::weak_ptr<DemoAdNetwork::Core> core)
        : Base(std::move(unitId)), core_(std::move(core)) {}

    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return loaded; }
    void show() override;

  private:
    std::weak_ptr<DemoAdNetwork::Core> core_;
};

constexpr Color kBackdrop{0.05f, 0.04f, 0.09f, 0.94f};
constexpr Color kCard{0.99f, 0.95f, 0.88f, 1};
constexpr Color kAccent{0.93f, 0.45f, 0.38f, 1};
constexpr Color kInk{0.16f, 0.12f, 0.2f, 1};
constexpr Color kButton{0.22f, 0.2f, 0.28f, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

// Kept apart from DemoAdNetwork so that adverts and button handlers can hold it weakly and find
// out when it has gone.
struct DemoAdNetwork::Core {
    Core(Runtime& rt, DemoAdOptions o, IUrlOpener* u)
        : runtime(rt), options(std::move(o)), opener(u), rng(options.seed) {}

    Runtime& runtime;
    DemoAdOptions options;
    IUrlOpener* opener;
    // Seeded once and drawn from once per load that reaches the fill test, so the order in which
    // loads finish decides which of them a given seed fills.
    std::mt19937 rng;
    int hook = 0;
    std::uint64_t tickets = 0;

    struct PendingLoad {
        std::weak_ptr<Advert> advert;
        std::uint64_t ticket;
        // On the runtime's unscaled clock, in seconds.
        double due;
    };
    std::vector<PendingLoad> loads;
    // Events raised outside the frame loop (show, refused loads) go out at the next frame, as
    // they would from a real network.
    std::vector<std::function<void()>> queued;

    // The advert on screen: the network holds it until it closes.
    std::shared_ptr<Advert> shown;
    Ref<GameObject> overlay;
    Ref<Button> closeButton;
    Ref<Text> closeLabel;
    Ref<Text> countdown;
    double shownAt = 0;
    // Stops updateOverlay from enabling the interstitial's close button again each frame.
    bool closeReady = false;
    bool rewardGiven = false;

    double now() const { return runtime.time().unscaledTime; }

    void queue(std::function<void()> fn) { queued.push_back(std::move(fn)); }

    // Starting over clears loaded and takes a new ticket. The older entry stays in the list until
    // it is due, and finishDueLoads then skips it because its ticket no longer matches.
    void startLoad(const std::shared_ptr<Advert>& ad, DemoAdvertState& state) {
        if (ad == shown) {
            // Held weakly, so a queued event does not keep alive an advert the game has dropped.
            queue([w = std::weak_ptr<Advert>(ad)] {
                if (auto a = w.lock()) a->onAdFailedToLoad.emit("The advert is on screen");
            });
            return;
        }
        state.loaded = false;
        state.ticket = ++tickets;
        // A negative latency counts as zero. Even then the load ends in a later pass of
        // finishDueLoads and never inside loadAd, so the caller has time to connect its handlers.
        loads.push_back({ad, state.ticket, now() + std::max(0.0, options.latencySeconds)});
    }

    // Succeeds when no advert is on screen and this one is loaded. A refusal because of another
    // advert leaves loaded as it was, so the same advert can be shown later without a new load.
    void show(const std::shared_ptr<Advert>& ad, DemoAdvertState& state) {
        std::weak_ptr<Advert> w = ad;
        if (shown) {
            queue([w] {
                if (auto a = w.lock()) a->onAdFailedToShow.emit("Another advert is on screen");
            });
            return;
        }
        if (!state.loaded) {
            queue([w] {
                if (auto a = w.lock()) a->onAdFailedToShow.emit("The advert is not loaded");
            });
            return;
        }
        // Each load pays for one showing; the game must load again before the next.
        state.loaded = false;
        shown = ad;
        shownAt = now();
        closeReady = false;
        rewardGiven = false;
        buildOverlay(ad->kind());
        Log::infof("Demonstration {} advert on screen ({})", adKindName(ad->kind()), ad->unitId());
        // The overlay is already up at this point, but the event waits for the next tick so that
        // show returns before any handler runs.
        queue([w] {
            if (auto a = w.lock()) a->onAdOpening.emit();
        });
    }

    // Queued events go first, so for an advert shown between ticks onAdOpening arrives before
    // updateOverlay can grant the reward.
    void tick() {
        // Taken out of the member before the calls, because a handler may queue more events; those
        // go out on the next tick.
        auto events = std::move(queued);
        queued.clear();
        for (auto& e : events) e();
        finishDueLoads();
        if (shown) updateOverlay();
    }

    void finishDueLoads() {
        const double t = now();
        std::vector<PendingLoad> due;
        // Due loads are copied out before any event is emitted, since a handler may call loadAd
        // and add to the list.
        std::erase_if(loads, [&](const PendingLoad& l) {
            // The small margin absorbs rounding in the clock sums, so a load is not held back one
            // frame.
            if (l.due > t + 1e-9) return false;
            due.push_back(l);
            return true;
        });
        for (const auto& l : due) {
            auto ad = l.advert.lock();
            if (!ad) continue;  // dropped by the game: cancelled
            // A cast sideways, from the game's interface to the network's state; both are bases of
            // DemoAdvert.
            auto* state = dynamic_cast<DemoAdvertState*>(ad.get());
            if (!state || state->ticket != l.ticket) continue;  // loaded again since
            // A missing identifier is reported after the usual latency and uses up no random
            // number.
            if (ad->unitId().empty()) {
                ad->onAdFailedToLoad.emit("No advert unit identifier");
                continue;
            }
            const double fill = std::clamp(options.fillRate, 0.0, 1.0);
            // The draw is at least 0 and below 1, so a rate of 0 never fills and a rate of 1 fills
            // every time.
            if (std::uniform_real_distribution<double>(0.0, 1.0)(rng) < fill) {
                // Set before the event, so a handler may call show straight away.
                state->loaded = true;
                ad->onAdLoaded.emit();
            } else {
                ad->onAdFailedToLoad.emit("No fill");
            }
        }
    }

    // Runs once per tick while an advert is up. An interstitial counts down to its close button; a
    // rewarded advert counts down to its reward.
    void updateOverlay() {
        const double elapsed = now() - shownAt;
        if (shown->kind() == AdKind::Interstitial) {
            if (!closeReady && elapsed + 1e-9 >= options.closeDelaySeconds) {
                closeReady = true;
                if (closeButton) closeButton->setInteractable(true);
                if (closeLabel) closeLabel->setText("Close");
            } else if (!closeReady && closeLabel) {
                // Rounded up to whole seconds: with a delay of 2 and 0.5 elapsed, 1.5 remain and
                // the label reads 2.
                closeLabel->setText(fmt::format(
                    "Close in {}", static_cast<int>(std::ceil(options.closeDelaySeconds - elapsed))));
            }
            return;
        }
        if (rewardGiven) return;
        // The same margin is used in the test and in the label, so 4 seconds left plus a rounding
        // error still reads 4 and not 5.
        if (elapsed + 1e-9 < options.rewardSeconds) {
            if (countdown)
                countdown->setText(fmt::format(
                    "Reward in {} s", static_cast<int>(std::ceil(options.rewardSeconds - elapsed - 1e-9))));
            return;
        }
        // Set before the event so that one showing gives one reward.
        rewardGiven = true;
        if (countdown) countdown->setText("Reward earned");
        if (closeLabel) closeLabel->setText("Close");
        auto keep = shown;  // a handler may drop its own reference
        if (auto* rewarded = dynamic_cast<RewardedAd*>(keep.get()))
            rewarded->onUserEarnedReward.emit(AdReward{"Reward", 1});
    }

    // The advert is taken off the screen and its overlay destroyed before onAdClosed goes out, so
    // a handler can show another advert at once. The local pointer keeps this one alive until its
    // event is delivered.
    void close() {
        if (!shown) return;
        auto ad = std::move(shown);
        shown.reset();
        if (auto* o = overlay.get()) runtime.destroy(o);
        overlay.reset();
        Log::infof("Demonstration {} advert closed", adKindName(ad->kind()));
        ad->onAdClosed.emit();
    }

    // The advert stays on screen after a click. The leaving event goes out only when openWebPage
    // reports success.
    void clickCard() {
        if (!shown) return;
        const std::string& page = options.promotedAppPage;
        if (page.empty()) {
            Log::info("The demonstration advert has no promoted app page to open");
            return;
        }
        if (!opener) {
            Log::info("The demonstration advert cannot open the promoted app page: no URL opener");
            return;
        }
        // Keeps the advert alive through the event even if it is closed in the meantime.
        auto keep = shown;
        if (openWebPage(*opener, page, "the promoted app page")) keep->onAdLeavingApplication.emit();
    }

    // ---- the full-screen advert
    Text& label(ui::UiBuilder& b, GameObject& parent, const char* name, const std::string& text, int size,
                Color c) {
        return b.text(b.stretched(name, parent), text, size, c);
    }

    Button& button(ui::UiBuilder& b, GameObject& object, Color c) {
        b.plain(object, c);
        return b.button(object, nullptr, {});
    }

    // Called from show after shown and the flags are set. It builds the shared parts first, then
    // what differs by kind, and leaves the labels as they should read at zero seconds elapsed.
    void buildOverlay(AdKind kind) {
        ui::UiBuilder b(runtime);
        Canvas& canvas = Canvas::create(runtime, kOverlayName);
        canvas.setSortingOrder(kOverlaySortingOrder);
        canvas.gameObject().addComponent<CanvasScaler>();
        GameObject& root = canvas.gameObject();
        runtime.keepAcrossLoads(&root);  // a scene load under the advert leaves it in place
        overlay = &root;
        // An interstitial has no countdown, so a reference from an earlier rewarded advert is
        // cleared.
        countdown.reset();

        // The backdrop is a raycast target over the whole screen with no handler: a press on it
        // goes nowhere, so nothing behind the advert can be touched.
        b.plain(b.stretched("Backdrop", root), kBackdrop);

        auto& card = b.centred("Card", root, {0, -10}, {700, 440});
        auto& band = b.rect("Band", card, {0.5f, 1}, {0.5f, 1}, {0, 0}, {700, 70});
        b.plain(band, kAccent);
        label(b, band, "Heading", kind == AdKind::Interstitial ? "Advert" : "Rewarded advert", 30, kWhite);
        auto& name = b.centred("AppNameBox", card, {0, 40}, {660, 90});
        label(b, name, "AppName", options.promotedAppName, 56, kInk);
        auto& pitch = b.centred("PitchBox", card, {0, -60}, {660, 60});

        auto& close = b.rect("CloseButton", root, {1, 1}, {1, 1}, {-24, -24}, {280, 64});
        Button& closeBtn = button(b, close, kButton);
        closeButton = &closeBtn;
        closeLabel = &label(b, close, "Label", "Close", 28, kWhite);
        // The handlers lock this for each press, and do nothing once the Core has gone.
        std::weak_ptr<Core> self = selfRef;
        closeBtn.onClick.connect([self] {
            if (auto c = self.lock()) c->close();
        });

        if (kind == AdKind::Interstitial) {
            Button& cardBtn = button(b, card, kCard);
            cardBtn.onClick.connect([self] {
                if (auto c = self.lock()) c->clickCard();
            });
            label(b, pitch, "Pitch", "Tap to visit its page", 28, kInk);
            // With no delay the button works from the start, and closeReady tells updateOverlay
            // there is nothing left to count.
            closeBtn.setInteractable(options.closeDelaySeconds <= 0);
            closeReady = options.closeDelaySeconds <= 0;
            closeLabel->setText(
                closeReady
                    ? "Close"
                    : fmt::format("Close in {}", static_cast<int>(std::ceil(options.closeDelaySeconds))));
        } else {
            // A plain card: a rewarded advert is watched, not clicked.
            b.plain(card, kCard);
            countdown = &label(b, pitch, "Countdown", "", 32, kInk);
            countdown->setText(
                fmt::format("Reward in {} s", static_cast<int>(std::ceil(options.rewardSeconds))));
            // The close button is not disabled for this kind. Closing early clears shown, so
            // updateOverlay never reaches the reward.
            closeLabel->setText("Skip (no reward)");
        }
        // Keys typed while the advert shows must not reach a text field behind it.
        EventSystem::of(runtime).setSelected(nullptr);
    }

    // Set by the network's constructor; buildOverlay passes it to the button handlers, which could
    // not reach the Core without it.
    std::weak_ptr<Core> selfRef;
};

namespace {

template <typename Base>
void DemoAdvert<Base>::loadAd(const AdRequest&) {
    // Locked for the length of the call, so the Core cannot go away halfway through.
    auto core = core_.lock();
    if (!core) {
        Log::error("The demonstration advert network is gone; the advert cannot load");
        return;
    }
    core->startLoad(this->shared_from_this(), *this);
}

template <typename Base>
void DemoAdvert<Base>::show() {
    auto core = core_.lock();
    if (!core) {
        Log::error("The demonstration advert network is gone; the advert cannot show");
        return;
    }
    core->show(this->shared_from_this(), *this);
}

}  // namespace

DemoAdOptions DemoAdOptions::fromSettings(const Settings& settings) {
    DemoAdOptions o;
    o.latencySeconds = settings.ads.latencySeconds;
    o.fillRate = settings.ads.fillRate;
    o.seed = static_cast<std::uint32_t>(settings.ads.seed);
    // An empty setting keeps the built-in page instead of turning the card's link off.
    if (!settings.promotedAppPage.empty()) o.promotedAppPage = settings.promotedAppPage;
    return o;
}

DemoAdNetwork::DemoAdNetwork(Runtime& rt, DemoAdOptions options, IUrlOpener* opener)
    : core_(std::make_shared<Core>(rt, std::move(options), opener)) {
    // A Core cannot get a weak pointer to itself while it is being constructed, so this is done
    // right after.
    core_->selfRef = core_;
    Core* c = core_.get();
    core_->hook = rt.addFrameHook(FramePhase::Input, [c] { c->tick(); });
}

DemoAdNetwork::~DemoAdNetwork() {
    // The hook holds a plain pointer to the Core, so it must be removed before core_ is released.
    // The runtime therefore has to outlive the network.
    core_->runtime.removeFrameHook(core_->hook);
}

// The identifier is not checked here; an empty one makes each load that runs to its end fail.
std::shared_ptr<InterstitialAd> DemoAdNetwork::createInterstitial(const std::string& unitId) {
    return std::make_shared<DemoAdvert<InterstitialAd>>(unitId, core_);
}

std::shared_ptr<RewardedAd> DemoAdNetwork::createRewarded(const std::string& unitId) {
    return std::make_shared<DemoAdvert<RewardedAd>>(unitId, core_);
}

std::shared_ptr<Advert> DemoAdNetwork::advertOnScreen() const {
    return core_->shown;
}
GameObject* DemoAdNetwork::overlay() const {
    return core_->overlay.get();
}
const DemoAdOptions& DemoAdNetwork::options() const {
    return core_->options;
}

// The first call without a registered network creates one, and later calls find it in the
// services. A different network must therefore be registered before anything calls this.
IAdNetwork& adNetworkOf(Runtime& rt) {
    if (auto* n = rt.services().get<IAdNetwork>()) return *n;
    const Settings* settings = rt.services().get<Settings>();
    DemoAdOptions options = settings ? DemoAdOptions::fromSettings(*settings) : DemoAdOptions{};
    auto network = std::make_shared<DemoAdNetwork>(rt, std::move(options), rt.services().get<IUrlOpener>());
    // The services are given a plain pointer; adopting the shared one below is what keeps the
    // network alive after this function returns.
    rt.services().set<IAdNetwork>(network.get());
    rt.adopt(network);
    Log::info("Adverts come from the demonstration network");
    return *network;
}

}  // namespace tb
