#pragma once
// Opening an address in the browser or store page. Only http, https and file addresses
// are ever handed on; the desktop opener is started with an argument vector, never a shell.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// True for http://, https:// and file: addresses with no control characters.
bool isOpenableUrl(std::string_view url);

class IUrlOpener {
  public:
    virtual ~IUrlOpener() = default;
    // False (with a log line) when the address is refused or the opener cannot start.
    virtual bool open(const std::string& url) = 0;
};

// True for http:// and https:// addresses with no control characters: what a store page or a
// promoted page may be.
bool isWebUrl(std::string_view url);

// Opens a web page (store, promoted app) through opener; anything but http and https, a
// file: address among them, is refused with a log line naming what asked.
bool openWebPage(IUrlOpener& opener, const std::string& url, std::string_view what);

class DesktopUrlOpener : public IUrlOpener {
  public:
    // program is looked up on PATH unless it holds a "/".
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool open(const std::string& url) override;

  private:
    void reapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

class RecordingUrlOpener : public IUrlOpener {
  public:
    bool open(const std::string& url) override;

    std::vector<std::string> opened;   // accepted addresses, in order
    std::vector<std::string> refused;  // refused ones
};

}  // namespace tb
