// Widget tests of the filter conversion, of the open and save dialogs and of their detail columns.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "adapters/qt/desktop.h"
#include "qt_test_support.h"
#include "res/texts.h"
#include "tests/temp_dir.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;
using test::WaitUntil;

// The labels a file dialog offers, as the user sees them.
QStringList FilterLabels(QFileDialog& dialog) {
  QStringList labels;
  auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  for (int i = 0; combo && i < combo->count(); ++i) labels << combo->itemText(i);
  return labels;
}

// The names the dialog lists in the folder it shows, sorted.
QStringList ListedNames(QFileDialog& dialog) {
  QStringList names;
  auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (!view) return names;
  for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
    names << view->model()->index(row, 0, view->rootIndex()).data().toString();
  }
  names.sort();
  return names;
}

TEST(NameFiltersTest, ConvertsLabelAndPatternPairs) {
  struct Case {
    std::string filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*||",
       {QStringLiteral("テキストファイル (*.txt) (*.txt)"),
        QStringLiteral("すべてのファイル (*.*) (*)")}},
      {"Lists|*.m3u;*.txt||", {QStringLiteral("Lists (*.m3u *.txt)")}},
      {"Audio (*.mp3;*.wav)|*.mp3;*.wav||", {QStringLiteral("Audio (*.mp3;*.wav) (*.mp3 *.wav)")}},
      {"Any|*.*;*.txt||", {QStringLiteral("Any (* *.txt)")}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

TEST(FileDialogsTest, ASaveDialogCompletesTheTypedNameInTheFolderShown) {
  quilo::test::TempDir folder("リスト-");
  const std::string dir = folder.path().string();
  QtDesktop desktop;
  FileDialogRequest request;
  request.save = true;
  request.defaultExt = "*.txt";
  request.initialName = dir + "/NewList.txt";
  request.flags = OFN_OVERWRITEPROMPT;
  request.filter = "テキストファイル (*.txt)|*.txt|MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||";

  ModalAnswer reply([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return false;
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("テキストファイル (*.txt)"));
    EXPECT_EQ(dialog->directory().absolutePath(), QFile::decodeName(dir.c_str()));
    EXPECT_EQ(name->text(), QStringLiteral("NewList.txt"));
    name->setText(QStringLiteral("曲の一覧"));
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
  const std::optional<ChosenFile> chosen = desktop.fileDialogs().Show(request);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, dir + "/曲の一覧.txt");
  EXPECT_EQ(chosen->name, "曲の一覧.txt");
}

TEST(FileDialogsTest, ThePlaylistDialogShowsItsLabelsAsGivenAndAllFilesListsEveryFile) {
  quilo::test::TempDir folder;
  for (const char* name : {"list.txt", "README", "song.mp3"})
    quilo::test::WriteBytes(folder / name, "");
  QtDesktop desktop;
  FileDialogRequest request;
  request.initialName = folder.path().string() + "/";
  request.filter = text::kPlaylistFilter;
  ModalAnswer reply([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) return false;
    EXPECT_EQ(FilterLabels(*dialog), (QStringList{QStringLiteral("テキストファイル (*.txt)"),
                                                  QStringLiteral("すべてのファイル (*.*)")}));
    const QStringList text{QStringLiteral("list.txt")};
    EXPECT_TRUE(WaitUntil([&] { return ListedNames(*dialog) == text; }))
        << ListedNames(*dialog).join(' ').toStdString();
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    const QStringList all{QStringLiteral("README"), QStringLiteral("list.txt"),
                          QStringLiteral("song.mp3")};
    EXPECT_TRUE(WaitUntil([&] { return ListedNames(*dialog) == all; }))
        << ListedNames(*dialog).join(' ').toStdString();
    dialog->reject();
    return true;
  });
  EXPECT_FALSE(desktop.fileDialogs().Show(request));
}

TEST(FileDialogsTest, AnOpenDialogTakesANameThatDoesNotExistAndCancelGivesNothing) {
  quilo::test::TempDir folder;
  const std::string dir = folder.path().string();
  QtDesktop desktop;
  FileDialogRequest request;
  request.initialName = dir + "/";
  request.filter = "MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||";
  {
    ModalAnswer reply([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      if (!dialog) return false;
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
      EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QStringLiteral("missing.mp3"));
      static_cast<QDialog*>(dialog)->accept();
      return true;
    });
    const std::optional<ChosenFile> chosen = desktop.fileDialogs().Show(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir + "/missing.mp3");
  }
  ModalAnswer cancel([](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog) dialog->reject();
    return dialog != nullptr;
  });
  EXPECT_FALSE(desktop.fileDialogs().Show(request));
}

// The cells of the detail view whose text does not fit their column, as "row,column: text".
QStringList CutCells(const QTreeView& view) {
  const QAbstractItemView& cells = view;
  QStringList cut;
  const QModelIndex root = view.rootIndex();
  for (int row = 0; row < view.model()->rowCount(root); ++row) {
    for (int column = 0; column < view.model()->columnCount(root); ++column) {
      if (view.isColumnHidden(column)) continue;
      const QModelIndex index = view.model()->index(row, column, root);
      if (cells.sizeHintForIndex(index).width() > view.header()->sectionSize(column)) {
        cut << QStringLiteral("%1,%2: %3").arg(row).arg(column).arg(index.data().toString());
      }
    }
  }
  return cut;
}

TEST(FileDialogsTest, TheDetailColumnsShowJapaneseSizesDatesAndTypesUncut) {
  quilo::test::TempDir folder;
  const QDir dir(QFile::decodeName(folder.path().c_str()));
  ASSERT_TRUE(dir.mkdir(QStringLiteral("フォルダ")));
  const QString longName =
      QStringLiteral("とても長い名前の曲とても長い名前の曲とても長い名前の曲.mp3");
  for (const QString& name : {QStringLiteral("さくら.mp3"), longName}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("12345"), 5);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                                 QFileDevice::FileModificationTime));
  }
  QtDesktop desktop;
  FileDialogRequest request;
  request.initialName = folder.path().string() + "/";
  request.filter = "MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||";

  QDeadlineTimer deadline(10000);
  ModalAnswer look([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    if (!view) return false;
    // Each row's cells by the row's name.
    std::map<std::string, std::vector<std::string>> rows;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
      std::vector<std::string>& cells =
          rows[view->model()->index(row, 0, root).data().toString().toStdString()];
      for (int column = 1; column < 4; ++column)
        cells.push_back(view->model()->index(row, column, root).data().toString().toStdString());
    }
    // Until the folder has been read and the columns fitted, or the deadline passes.
    const bool read = rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [](const auto& r) {
                        return !r.second[2].empty();
                      });
    if (!(read && CutCells(*view).isEmpty()) && !deadline.hasExpired()) return false;

    EXPECT_TRUE(read);
    auto cells = [&](const QString& name) {
      const auto found = rows.find(name.toStdString());
      return found == rows.end() ? std::vector<std::string>(3, "(no row)") : found->second;
    };
    EXPECT_EQ(cells(QStringLiteral("フォルダ"))[0], "");
    EXPECT_EQ(cells(QStringLiteral("フォルダ"))[1], "フォルダ");
    for (const QString& name : {QStringLiteral("さくら.mp3"), longName}) {
      EXPECT_EQ(cells(name)[0], "5 バイト") << name.toStdString();
      EXPECT_EQ(cells(name)[2], "2026/01/02 3:04") << name.toStdString();
    }
    EXPECT_EQ(CutCells(*view).join(QStringLiteral("; ")).toStdString(), "");
    dialog->reject();
    return true;
  });
  EXPECT_FALSE(desktop.fileDialogs().Show(request));
}

}  // namespace
}  // namespace quilo::qt
