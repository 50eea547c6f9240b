/*
 * Checks once per start whether a newer version has been published, and offers it in a panel.
 * start launches RequestForFile, which waits for the download, parses it with AppData::fromJson
 * and passes the result to CheckUpdateIsAvilabal, the one place that opens the panel. A failure on
 * the way ends the check and leaves the panel as it was. The two button handlers then open the
 * store page or hide the panel.
 */
#include "shell/AppReview.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AppInfo.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace {

// Keeps a missing text apart from an empty one in the log.
std::string describe(const std::optional<std::string>& s) {
    return s ? *s : std::string("(none)");
}

std::string describe(const std::optional<float>& v) {
    return v ? fmt::format("{}", *v) : std::string("-");
}

}  // namespace

// The handlers are also registered under string names, which a rename of the methods would not
// change.
AppReview::AppReview() {
    ops_.add("OnUpdateButtonClick", [this] { OnUpdateButtonClick(); });
    ops_.add("OnCancleButtonClick", [this] { OnCancleButtonClick(); });
}

void AppReview::onEnable() {
    // Connected for as long as the object is enabled, so a re-enable never doubles a click.
    if (auto* b = updateButton.get()) updateClick_ = b->onClick.connect([this] { OnUpdateButtonClick(); });
    if (auto* b = cancleUpdatePanelButton.get())
        cancelClick_ = b->onClick.connect([this] { OnCancleButtonClick(); });
}

// Ends what onEnable connected; those handlers capture this, and the next enable connects them
// afresh.
void AppReview::onDisable() {
    updateClick_.disconnect();
    cancelClick_.disconnect();
}

void AppReview::start() {
    if (!jsonFileUrl.empty()) startRoutine(RequestForFile());
}

// A routine that yields once per frame while the request runs, so the game keeps drawing during
// the download.
tb::Routine AppReview::RequestForFile() {
    auto* http = runtime().services().get<tb::IHttpClient>();
    if (!http) {
        tb::Log::info("ERROR: no HTTP client in this build");
        co_return;
    }
    tb::HttpOptions options;
    options.maxBytes = AppData::kMaxFileBytes;
    std::shared_ptr<tb::HttpRequest> request = http->get(jsonFileUrl, options);
    while (!request->isDone()) co_await tb::NextFrame{};
    if (!request->ok()) {
        tb::Log::info("ERROR: " + request->error());
        co_return;
    }
    auto data = AppData::fromJson(request->text());
    // No message here, since fromJson has already logged why the text was refused.
    if (!data) co_return;
    CheckUpdateIsAvilabal(*data);
}

void AppReview::OnUpdateButtonClick() {
    auto* opener = runtime().services().get<tb::IUrlOpener>();
    if (!opener) {
        tb::Log::info("AppReview: no way to open the store page in this build");
        return;
    }
    tb::openWebPage(*opener, andridAppLink, "the store page");
}

// Only hides the panel. The refusal isn't stored, so the next start checks again and may show the
// same prompt.
void AppReview::OnCancleButtonClick() {
    if (auto* panel = updatePanel.get()) panel->setActive(false);
}

// Logs both versions before any test, so the log shows what was compared even when no prompt
// follows. Every condition below must hold for the panel to open.
void AppReview::CheckUpdateIsAvilabal(const AppData& data) {
    auto* info = runtime().services().get<tb::AppInfo>();
    const std::string installed = info ? info->version : tb::AppInfo::buildVersion();
    const auto local = parseVersionNumber(installed);
    const auto remote = parseVersionNumber(data.android_version_code);
    tb::Log::infof("AppReview: title {}", describe(data.title));
    tb::Log::infof("AppReview: msg {}", describe(data.msg));
    tb::Log::infof("AppReview: installed version '{}' reads {} ({})", installed, describe(local),
                   local ? "parsed" : "not a number");
    tb::Log::infof("AppReview: published version '{}' reads {} ({})", data.android_version_code,
                   describe(remote), remote ? "parsed" : "not a number");

    // A version that isn't a plain number, such as "1.4.1", ends the check on either side.
    if (!local || !remote) return;
    // Strictly newer: published "1.5" over installed "1.4" goes on, while equal versions stop
    // here.
    if (!(*remote > *local)) return;
    if (!data.title || data.title->empty() || !data.msg || data.msg->empty() ||
        data.android_version_code.empty())
        return;
    // Only exactly 1 enables the prompt; a file without the member keeps the default 0 and shows
    // nothing.
    if (data.android_enabled != 1) return;

    if (auto* t = updatePanelTitle.get()) t->setText(*data.title);
    if (auto* m = updatepanelMsg.get()) m->setText(*data.msg);
    // Over whatever else the overlay layer shows now (a cover, a notice), so it can be answered.
    if (gameObject().parent())
        gameObject().setSiblingIndex(static_cast<int>(gameObject().parent()->childCount()));
    // Activated last, so the panel appears with its texts already set and in its new place among
    // its siblings.
    if (auto* panel = updatePanel.get()) panel->setActive(true);
}
