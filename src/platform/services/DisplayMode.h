#pragma once
// Whether the game covers the screen. The window backend puts the window behind it; headless runs
// and tests have none (or a recorder), and then only the stored choice changes.
namespace tb {

class DisplayMode {
  public:
    virtual ~DisplayMode() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

}  // namespace tb
