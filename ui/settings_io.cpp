// The settings file read and written on the text files' worker.
#include <exception>
#include <memory>
#include <utility>

#include "platform/base/file_error.h"
#include "platform/base/lease.h"
#include "platform/base/line_reader.h"
#include "platform/ports/text_files.h"
#include "res/ids.h"
#include "settings/settings_file.h"
#include "ui/player_dlg.h"

namespace quilo {

void CPlayerDlg::LoadSettings() {
  struct Read {
    std::vector<std::string> lines;
    std::exception_ptr error;  // after the lines read before it
  };
  auto read = std::make_shared<Read>();
  RunFileJob(m_iniPath, [read, path = m_iniPath](TextFiles& files, Lease&, Completion&) {
    try {
      const auto source = files.OpenRead(path);
      LineReader lines(*source, path);
      std::string line;
      while (read->lines.size() < kSettingsLines && lines.ReadLine(line)) {
        read->lines.push_back(line);
      }
    } catch (const FileError&) {
      read->error = std::current_exception();
    }
  });
  // Each value is stored as its line is read; missing lines read as empty.
  for (std::size_t index = 0; index < kSettingsLines; ++index) {
    if (read->error && index == read->lines.size()) std::rethrow_exception(read->error);
    ReadSettingsLine(index, index < read->lines.size() ? read->lines[index] : std::string(),
                     m_settingsDlg.m_settings, m_listPath, m_lastAddPath);
  }
}

// The close sequence's save must not be lost as the session ends: it is awaited to its bound.
void CPlayerDlg::SaveSettings() {
  RunFileJob(m_iniPath,
             SettingsWriter(FormatSettings(m_settingsDlg.m_settings, m_listPath, m_lastAddPath)),
             true);
}

CPlayerDlg::FileWork CPlayerDlg::SettingsWriter(std::vector<std::string> lines) const {
  return [lines = std::move(lines), path = m_iniPath](TextFiles& files, Lease& lent, Completion&) {
    const auto sink = files.Create(path);
    for (const std::string& line : lines) sink->WriteLine(line);
    // A save given up never replaces the file, also when its thread comes back later.
    if (!lent.Ended()) sink->Commit();
  };
}

// The first show found no settings file and started writing one: once the window is on the
// screen, the write is awaited (while input waits), and a failure reported.
void CPlayerDlg::OnSaveDefaultsTimer() {
  m_window.KillTimer(TIMER_SAVE_DEFAULTS);
  if (!m_firstSettings) return;
  const FileJob job = *std::exchange(m_firstSettings, std::nullopt);
  AwaitFileJob(job, true);
}

}  // namespace quilo
