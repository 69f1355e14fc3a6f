// Starting Qt on the desktop's display, and the one line said when no display can be opened.
#include "app/display.h"

#include <cstdio>
#include <cstdlib>

#include "res/launch_texts.h"

namespace quilo {
namespace {

// On X11 wherever an X display is named, unless the user chose a platform: the stored position,
// always on top and minimising into the tray need it. Native Wayland stays behind it for an X
// display that does not answer. True when chosen here, so that programs started later do not
// inherit the choice.
bool PreferX11() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return false;
  }
  qputenv("QT_QPA_PLATFORM",
          qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");
  return true;
}

// "DISPLAY=:1, WAYLAND_DISPLAY not set", with QT_QPA_PLATFORM first when the user set it.
std::string DisplaysTried(bool user_platform) {
  std::string tried;
  const auto add = [&tried](const char* variable) {
    if (!tried.empty()) tried += ", ";
    const char* value = std::getenv(variable);
    tried += variable;
    tried += value && *value ? std::string("=") + value : std::string(" not set");
  };
  if (user_platform) add("QT_QPA_PLATFORM");
  add("DISPLAY");
  add("WAYLAND_DISPLAY");
  return tried;
}

// What Qt says while it starts, held back: when it opens no display, its lines (and its abort)
// give way to the player's one line.
struct HeldMessage {
  QtMsgType type;
  const char* file;  // the context's texts are Qt's own literals
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage>* held = nullptr;
bool userPlatform = false;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt aborts once this returns: the process ends here instead, having held nothing open that
    // the system does not give back.
    std::fprintf(stderr, launch_text::kNoDisplay, DisplaysTried(userPlatform).c_str());
    std::_Exit(1);
  }
  held->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DesktopApplication::DesktopApplication(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)) {
  for (std::string& argument : arguments_) argv_.push_back(argument.data());
  argv_.push_back(nullptr);
  argc_ = static_cast<int>(arguments_.size());
  userPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  const bool chosen = PreferX11();
  std::vector<HeldMessage> messages;
  held = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  app_.emplace(argc_, argv_.data());
  qInstallMessageHandler(previous);
  held = nullptr;
  if (chosen) qunsetenv("QT_QPA_PLATFORM");
  for (const HeldMessage& m : messages) {
    previous(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
  }
}

}  // namespace quilo
