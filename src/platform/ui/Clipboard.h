#pragma once
// The system clipboard as the text fields use it. The window's backend puts the desktop's
// clipboard behind it; without one (headless, tests) a runtime keeps its own text.
#include <string>

namespace tb {

class Runtime;

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::string text() const { return text_; }
    virtual void setText(const std::string& text) { text_ = text; }

    // The runtime's clipboard: the one registered as a service, else a private one made on first use.
    static Clipboard& of(Runtime& rt);

  private:
    std::string text_;
};

}  // namespace tb
