// The FileDialogs port: the open and save dialogs, their request and the chosen file.
#pragma once

#include <optional>
#include <string>

namespace quilo {

// The one choice the dialogs leave to the player: Qt's dialogs have no read-only box to hide and
// one look only.
enum FileDialogFlags : unsigned {
  OFN_OVERWRITEPROMPT = 0x2,  // ask before an existing file is replaced
};

struct FileDialogRequest {
  bool save = false;        // a save dialog, else an open dialog
  std::string defaultExt;   // "*.txt": completes a name typed without an extension
  std::string initialName;  // full path or name shown in the name field at first
  unsigned flags = 0;
  // "label|pattern|label|pattern||"; the first pair is chosen at first.
  std::string filter;
};

struct ChosenFile {
  std::string path;  // full path
  std::string name;  // the file name without its folder
};

// Single-selection file dialogs. Neither the chosen file nor its folder need exist.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Modal; nothing when the user cancels. The window keeps receiving messages meanwhile.
  virtual std::optional<ChosenFile> Show(const FileDialogRequest& request) = 0;
};

}  // namespace quilo
