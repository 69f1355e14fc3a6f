// Where the running program stands: an installed layout or a portable copy, and its media module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilo {

// The media module's file name beside a portable copy.
inline constexpr char kPortableModule[] = "libquilo-gst.so";
// The program's icon in an icon theme: hicolor/SIZExSIZE/apps/quilo.png.
inline constexpr char kIconName[] = "quilo";

struct ProgramLayout {
  bool installed = false;            // settings in the user's configuration folder
  std::vector<std::string> modules;  // where the media module is looked for, in order
  std::string icons;  // the icon themes' folder that holds the program's icon; empty: none
};

// The layout of the program at executable (an absolute path). A portable copy is a folder
// holding the program and libquilo-gst.so (the build's app/ folder, or a copy of the two
// files). An installed layout is the program with its module at installed_module, a path
// relative to the program's folder (bin/ -> ../lib/.../quilo/libquilo-gst.so), so that an
// install moved elsewhere (DESTDIR, another prefix) is still one. Write permission decides
// nothing: root may write /usr/bin. A program with neither is portable, without its module;
// both places are then looked for, so the error names them. The icons are where the install
// puts them (installed_icons, relative to the program's folder like installed_module), or in
// icons/ beside a portable copy (the build's app/ folder has them).
ProgramLayout LayoutOf(const std::string& executable, std::string_view installed_module,
                       std::string_view installed_icons);

}  // namespace quilo
