// Playlist files: reading, writing, the playlist dialogs and opening a list.
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/file_error.h"
#include "platform/base/lease.h"
#include "platform/base/line_reader.h"
#include "platform/ports/file_dialogs.h"
#include "platform/ports/list_control.h"
#include "platform/ports/text_files.h"
#include "platform/ports/waiter.h"
#include "res/texts.h"
#include "ui/player_dlg.h"

namespace quilo {
namespace {

// A step of a list's save: so many bytes of paths.
constexpr std::size_t kBytesPerStep = std::size_t{1} << 20;

// A list's file as its read job sees it: each block read is a step of the job, and once the job
// is given up the file ends.
class JobSource final : public TextSource {
 public:
  JobSource(TextSource& source, Lease& lent, Completion& progress)
      : source_(source), lent_(lent), progress_(progress) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (lent_.Ended()) return 0;
    const std::size_t read = source_.Read(buffer, size);
    progress_.Advance();
    return read;
  }

 private:
  TextSource& source_;
  Lease& lent_;
  Completion& progress_;
};

// Keeps the list as it is while a worker reads it: no track starts meanwhile, since the error
// prompt of one that cannot be played may remove its entry. The list's other readers (the view
// painting) only read.
class ListHeld {
 public:
  explicit ListHeld(int& busy) : busy_(busy), was_(std::exchange(busy, 1)) {}
  ~ListHeld() { busy_ = was_; }
  ListHeld(const ListHeld&) = delete;
  ListHeld& operator=(const ListHeld&) = delete;

 private:
  int& busy_;
  int was_;
};

}  // namespace

// The file is read, split and its entries indexed on the worker; the list takes them in one
// step. An error of the file leaves the lines read before it in the list, as one line after
// another would.
int CPlayerDlg::ReadListFile(const std::string& path, bool raw) {
  struct Read {
    std::unique_ptr<EntryBatch> batch;
    bool added = false;
    std::exception_ptr error;
  };
  auto read = std::make_shared<Read>();
  read->batch = m_list.NewBatch();
  {
    const ListHeld held(m_busy);
    RunFileJob(path, [read, path, raw](TextFiles& files, Lease& lent, Completion& progress) {
      try {
        const auto file = files.OpenRead(path);
        JobSource source(*file, lent, progress);
        LineReader lines(source, path);
        std::string line;
        while (lines.ReadLine(line)) read->batch->Add(line);
      } catch (const FileError&) {
        read->error = std::current_exception();
      }
      lent.Use([&] {
        if (raw) {
          read->batch->Prepare();
        } else {
          read->added = read->batch->PrepareUnique();
        }
      });
    });
  }
  m_list.AppendBatch(std::move(read->batch));
  if (read->error) std::rethrow_exception(read->error);
  return read->added;
}

// The lines go from the list as it stands, a step at a time, while the window waits.
void CPlayerDlg::WriteListFile() {
  {
    const ListHeld held(m_busy);
    RunFileJob(m_listPath, [&list = m_list, path = m_listPath](TextFiles& files, Lease& lent,
                                                               Completion& progress) {
      const auto sink = files.Create(path);
      std::string step;
      std::vector<std::size_t> ends;
      int next = 0;
      for (;;) {
        step.clear();
        ends.clear();
        const bool copied = lent.Use([&] {
          for (const int count = list.GetItemCount(); next < count && step.size() < kBytesPerStep;
               ++next) {
            step += list.GetItemText(next, 0);
            ends.push_back(step.size());
          }
        });
        // A save given up is never put in place, also when its thread comes back later.
        if (!copied) return;
        if (ends.empty()) break;
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
          sink->WriteLine(std::string_view(step).substr(begin, end - begin));
          begin = end;
        }
        progress.Advance();
      }
      if (!lent.Ended()) sink->Commit();
    });
  }
  m_modified = 0;
  ShowIdleCaption();
  RefreshMenuState();
}

std::optional<ChosenFile> CPlayerDlg::ChoosePlaylist(bool save) {
  FileDialogRequest request;
  request.save = save;
  request.defaultExt = text::kPlaylistExt;
  request.initialName = m_listPath;
  request.flags = save ? OFN_OVERWRITEPROMPT : 0u;
  request.filter = text::kPlaylistFilter;
  return m_fileDialogs.Show(request);
}

void CPlayerDlg::OpenList(bool replace) {
  const auto chosen = ChoosePlaylist(false);
  if (!chosen) return;
  if (replace) RemoveAllEntries();
  if (replace || m_listName.empty()) {
    m_listPath = chosen->path;
    m_listName = chosen->name;
  }
  const int added = ReadListFile(chosen->path, replace);
  m_modified = replace ? 0 : m_modified | added;
  StopPlayback();
  SetEntrySelected(0, true);
  ShowIdleCaption();
  RefreshMenuState();
}

}  // namespace quilo
